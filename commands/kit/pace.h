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
 * comes first.  Putting text into the box's control costs 1.2 to 1.6 ms
 * under Wine whatever its size up to many kilobytes (caret, layout and
 * redraw bookkeeping), so findtext adding once per file ran at 0.08 of
 * grep -c -F over 200 files.  The display box now holds back what comes
 * faster at the same pace itself; the writer's batches still spare each
 * line its call and the box's limit count, and keep the line-by-line
 * fallback near the limit. */
#define BOX_BATCH_MS 50
#define BOX_BATCH_BYTES 65536

/* Rows of a table (odbc's padded, tabbed lines) go in 8 KiB at a time: the
 * rich-edit control's cost per insertion grows faster than its size with
 * such lines.  2,000 rows of about 90 characters took 3.3 s added line by
 * line, 5.5 s in one insertion, 0.5 s in blocks of 1 KiB, 0.4 s of 32 KiB
 * and 0.3 s of 8 KiB under Wine.  Through the box writer the odbc
 * command took 590 ms in 64 KiB batches, 456 ms in 16 KiB, 378 to 441 ms
 * in 8 KiB and 482 ms in 4 KiB, against 458 to 490 ms for its own 8 KiB
 * blocks before (bench/odbc, one machine, one hour). */
#define BOX_ROWS_BATCH_BYTES 8192

#endif
