/*
 * How often a command touches its windows while it works: every constant
 * of that decision, each with what was measured under Wine.  The progress
 * helper, the box writer and the serving wait (progress.h) read them; a
 * command names its work, never these rates.
 */
#ifndef KIT_PACE_H
#define KIT_PACE_H

/* How often a command's cancel box is looked at (its messages served, the
 * latest status put in, a worker's silence checked).  Looking at the queue
 * costs more under Wine than a block of a file or an entry of a directory
 * (PeekMessage on an empty queue 47.5 us, a message pump after every 8 KiB
 * block made a copy twelve times slower), and setting a control's text,
 * about 120 us when it is sent from a worker, costs several times a file's
 * block; every 50 ms keeps the boxes responsive and costs nothing
 * measurable. */
#define PROGRESS_LOOK_MS 50

/* Text for a display box goes in at most every 50 ms or 64 KiB, whichever
 * comes first.  A display-box addition costs 1.2 to 1.6 ms under Wine
 * whatever its size up to many kilobytes (caret, layout and redraw
 * bookkeeping), so findtext adding once per file ran at 0.08 of grep -c -F
 * over 200 files; these batches keep the box current to the eye and the
 * additions' share of the time small. */
#define BOX_BATCH_MS 50
#define BOX_BATCH_BYTES 65536

#endif
