# Vertical machining centre, three linear axes, Fanuc-style control.
MACHINE   vertical_mill_3axis
MACRO     FANUC_CNC

# Address letters with their integer and decimal digit counts (Q the peck depth of G83, A and B
# arguments of G65 macro calls); "%" marks the start and end of a program (EOR), "/" is the
# optional skip.
ADDRESS   G3.1M3.0X5.4Y5.4Z5.4I5.4J5.4K5.4Q5.4R5.4A5.4B5.4F5.3S5.0T4.0N5.0O4.0P5.3L4.0H3.0D3.0%/
OPTIONAL_SKIP /
COMMENTDEF ( )

# Modal groups; the first word of each G group is its power-on state.
MODAL_GROUP 1  G00 G01 G02 G03
MODAL_GROUP 2  G17 G18 G19
MODAL_GROUP 3  G90 G91
MODAL_GROUP 5  G94 G95
MODAL_GROUP 7  G40 G41 G42
MODAL_GROUP 8  G49 G43 G44
MODAL_GROUP 9  G80 G81 G82 G83 G84 G85 G86 G87 G88 G89
MODAL_GROUP 10 G98 G99
MODAL_GROUP 12 G67 G66
MODAL_GROUP 14 G54 G55 G56 G57 G58 G59
MODAL_GROUP_INTERPOLATION 1
MODAL_GROUP_CYCLEMOVE 9
MODAL_GROUP_M 4 M03 M04 M05
MODAL_GROUP_M 8 M07 M08 M09

# Axes: keyword, letter, axis number, direction.
X_AXIS    X 1 +GX
Y_AXIS    Y 2 +GY
Z_AXIS    Z 3 +GZ

DIMENSION 0.001 1.0
RAPIDRATE 30000 30000
TOOLCHANGE_TIME 4.0
CALLNESTLIMIT 32

# Motion and plane.
RAPID_MOVE      G00
CUTTING_MOVE    G01
CLW_MOVE        G02
CCW_MOVE        G03
SELECT_XYPLANE  G17
SELECT_ZXPLANE  G18
SELECT_YZPLANE  G19
SELECT_ABS      G90
SELECT_INCR     G91
SELECT_MPM      G94
SELECT_MPR      G95
DWELL           G04 PX
PROGRAMMABLE_DATA_INPUT G10

# Compensation.
RADIUS_COMP_CANCEL  G40
RADIUS_COMP_LEFT    G41
RADIUS_COMP_RIGHT   G42
LENGTH_COMP_ON      G43
LENGTH_COMP_CANCEL  G49

# Work coordinate systems.
SELECT_WORK54   G54
SELECT_WORK55   G55
SELECT_WORK56   G56
SELECT_WORK57   G57
SELECT_WORK58   G58
SELECT_WORK59   G59
# Local coordinate system: a shift by the X, Y and Z words on top of the work system.
SELECT_WORK52   G52

# Scaling about a centre (P in input increments or with a point), mirror image about the
# positions of the axis words, coordinate rotation.
SCALE_ON        G51
SCALE_CANCEL    G50
MIRROR_ON       G51.1
MIRROR_CANCEL   G50.1
ROTATE_ON       G68
ROTATE_CANCEL   G69

# Drilling cycles.
MC_CYCLE80      G80
MC_CYCLE81      G81
MC_CYCLE82      G82
MC_CYCLE83      G83
MC_CYCLE84      G84
MC_CYCLE85      G85
MC_CYCLE86      G86
MC_CYCLE87      G87
MC_CYCLE88      G88
MC_CYCLE89      G89
# Return level after each hole: the initial level (G98) or the R point (G99).
MC_CYCLE_RETURN_TO_INITIAL G98
MC_CYCLE_RETURN_TO_RPOINT  G99

# Macro calls.
CALL_SUBPRO_G65 G65
CALL_MODAL_G66  G66
CALL_CANCEL_G67 G67

# Program control and auxiliary functions.
MACHINE_STOP    M00
OPTIONAL_STOP   M01
PROGRAM_END     M02
SPINDLE_CLW     M03
SPINDLE_CCW     M04
SPINDLE_OFF     M05
CHANGE_TOOL     M06
COOLANT_ON      M07
COOLANT_ON      M08
COOLANT_OFF     M09
REWIND_STOP     M30
CALL_SUBPRO_M98 M98
END_SUBPRO_M99  M99

# Words.
I_AXIS              I
J_AXIS              J
K_AXIS              K
R_AXIS              R
FEEDRATE            F
SPINDLE_SPEED       S
TOOL_NUMBER         T
SEQUENCE_NUMBER     N
PROGRAM_NUMBER      O
EOR                 %
SET_CUTTER_LENGTH_OFFSET    H
SET_CUTTER_DIAMETER_OFFSET  D
