# Sample job: a 100 x 100 x 50 box stock over X0-100 Y0-100 Z-50-0, one slot cut along Y50
# by T1 (10 mm flat end mill) of the sample tool file.
LOADMACHINE ../machines/vertical_mill_3axis.mch
LOADTOOLSET ../tools/sample.tol
LOADBOXMATERIAL 100 100 50 0 0 -50
CUT ../nc/O0001.nc
SAVEWORK out/stock.stl
SAVEWORK out/stock.wrk
REPORT time out/tools.csv
EXIT
