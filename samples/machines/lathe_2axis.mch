# Two-axis turning centre programmed in diameter, Fanuc lathe control.
MACHINE   lathe_2axis
MACRO     FANUC_T
LATHE     DIA

ADDRESS   G3.1M3.0X5.4Z5.4U5.4W5.4I5.4K5.4R5.4F5.4S5.0T4.0N5.0O4.0P5.3Q6.3%/
OPTIONAL_SKIP /

MODAL_GROUP 1  G00 G01 G02 G03 G32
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

# Turning cycles.
L_CYCLE70       G70
L_CYCLE71       G71
L_CYCLE72       G72
L_CYCLE73       G73
L_CYCLE74       G74
L_CYCLE75       G75
L_CYCLE76       G76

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
