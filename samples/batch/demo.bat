# Sample job: a 100 x 100 x 50 box stock over X0-100 Y0-100 Z-50-0, one slot cut along Y50
# by T1 (10 mm flat end mill) of the sample tool file. The cut-volume report goes beside the
# program (../nc/O0001.csv); the after-cut work file is kept only when the cut met an interference.
LOADMACHINE ../machines/vertical_mill_3axis.mch
LOADTOOLSET ../tools/sample.tol
LOADBOXMATERIAL 100 100 50 0 0 -50
CUTVOLUME on
CUT ../nc/O0001.nc ic_asw_a_ out/O0001_cut.wrk
SAVEWORK out/stock.stl
SAVEWORK out/stock.wrk
REPORT time out/tools.csv
PRINTVOLUME
EXIT
