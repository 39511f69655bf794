/*
 * Builds the main window's member list frame as a LookupFrame named "kh_frame_frm".
 */
#include "core/ui/kh_frame.h"

Tkh_frame_frm::Tkh_frame_frm(QWidget* parent) : LookupFrame("kh_frame_frm", false, parent) {}
