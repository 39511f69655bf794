#pragma once
// The member list frame of the main window (see LookupFrame).

#include "core/ui/ghs_frame.h"

class Tkh_frame_frm : public LookupFrame {
    Q_OBJECT
  public:
    explicit Tkh_frame_frm(QWidget* parent = nullptr);
};
