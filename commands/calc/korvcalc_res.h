/* Resource ids of the calculator library. */
#ifndef KORVCALC_RES_H
#define KORVCALC_RES_H

/* Calculator dialog "CalcBox"; Enter and Escape arrive as the system's
 * IDOK 1 and IDCANCEL 2. */
#define IDC_CALC_ENTRY      310
#define IDC_CALC_STACK      311
#define IDC_CALC_MEMORY     312
#define IDC_CALC_COPY       313     /* copies the top of the stack */
#define IDC_CALC_TAPE       314     /* the tape: lines typed and their results */

#endif
