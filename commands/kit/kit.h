/*
 * The command kit: the conventions that every command library shares
 * (its voice, the command messages, operands, the file walk, reports,
 * progress, the about box, the one-switch reader and the verify levels).  Each library links
 * the kit and defines its voice (voice.h) once, in its messages.cpp.
 */
#ifndef KIT_H
#define KIT_H

#include "voice.h"
#include "reports.h"
#include "operands.h"
#include "walk.h"
#include "report.h"
#include "progress.h"
#include "about.h"
#include "oneswitch.h"
#include "verify.h"

#endif
