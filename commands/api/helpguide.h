/* The help command's guide, shown where no help file can be opened. */
#ifndef HELPGUIDE_H
#define HELPGUIDE_H

/* The guide's file name beside the library. */
#define HELP_GUIDE_NAME "KORVEX.TXT"

/* Shows the guide from the folder of the help file (its path given) in a
 * display box titled "Korvex Help" and returns once the user has closed
 * it: 1.  0, with nothing shown, when the guide is not there or cannot be
 * read. */
int Help_ShowGuide(const char *helpFile);

#endif
