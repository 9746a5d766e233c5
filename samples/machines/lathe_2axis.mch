# Two-axis turning centre programmed in diameter, Fanuc lathe control.
MACHINE   lathe_2axis
MACRO     FANUC_T
LATHE     DIA

ADDRESS   G3.1M3.0X5.4Z5.4U5.4W5.4I5.4K5.4R5.4F5.4S5.0T4.0N5.0O4.0P6.3Q6.3%/
OPTIONAL_SKIP /

MODAL_GROUP 1  G00 G01 G02 G03 G32 G90 G92 G94
MODAL_GROUP 5  G99 G98
MODAL_GROUP 7  G40 G41 G42
MODAL_GROUP 16 G18
MODAL_GROUP_INTERPOLATION 1

# Unnumbered axes: X is programmed as a diameter, U and W are the incremental words.
DIA_X_AXIS      X
Z_AXIS          Z
INCR_DIA_X_AXIS U
INCR_Z_AXIS     W

DIMENSION 0.001 1.0
RAPIDRATE 20000 24000

RAPID_MOVE      G00
CUTTING_MOVE    G01
CLW_MOVE        G02
CCW_MOVE        G03
# G32: thread cutting, the lead by F (per spindle turn), the start shift by Q (0.001 degree).
SCREW_CUTING_MOVE G32
SELECT_ZXPLANE  G18
# Nose-radius compensation: the radius and the tip from the lathe offset row the T word names.
NOSE_R_COMP_CANCEL G40
NOSE_R_COMP_LEFT   G41
NOSE_R_COMP_RIGHT  G42
SELECT_MPM      G98
SELECT_MPR      G99
# G04: the time in seconds by X or U (least increments without a point), else by P in thousandths
# of a second; no G04 word moves the tool. TIMEFIXED: the time stays seconds under G99.
DWELL           G04 PX 0.001 TIMEFIXED

# Turning cycles in the two-block form: the first block gives the cycle's amounts (G71 U depth
# R escape; G72 W depth R escape; G73 U W reliefs R divisions; G74/G75 R return; G76 P with the
# finishing passes, chamfer and tool angle as two digits each, Q minimum depth, R finishing
# allowance), the second the contour or end point (P Q, X Z ...). P takes six digits for G76's P.
L_CYCLE70       G70
L_CYCLE71_16T   G71
L_CYCLE72_16T   G72
L_CYCLE73_16T   G73
L_CYCLE74_16T   G74
L_CYCLE75_16T   G75
L_CYCLE76_16T   G76
# Single cycles, modal with the moves: a block with only X (or Z) repeats the cycle; R is the taper.
L_CYCLE90_16T   G90
L_CYCLE92_16T   G92
L_CYCLE94_16T   G94

MACHINE_STOP    M00
OPTIONAL_STOP   M01
SPINDLE_CLW     M03
SPINDLE_CCW     M04
SPINDLE_OFF     M05
COOLANT_ON      M08
COOLANT_OFF     M09
REWIND_STOP     M30
CALL_SUBPRO_M98 M98
END_SUBPRO_M99  M99

I_AXIS          I
K_AXIS          K
R_AXIS          R
FEEDRATE        F
SPINDLE_SPEED   S
TURRET_Ttthh    T
SEQUENCE_NUMBER N
PROGRAM_NUMBER  O
EOR             %
