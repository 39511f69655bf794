#pragma once
// The staff picker of the document, card, ledger and login windows: the staff
// list without its editing buttons.

#include "masterdata/ywy_jiben.h"

class Tywy_jiben_frm1 : public Tywy_jiben_frm {
    Q_OBJECT
  public:
    explicit Tywy_jiben_frm1(QWidget* parent = nullptr);

    // Opens the picker: Enter or a double click hands the staff member to the
    // opener's receiver.
    static int choose(QWidget* parent, const Picker::Request<Picker::Take>& request);

  protected:
    QString ListRight() const override { return "ywy_jiben_frm"; } // the staff list's
};
extern Tywy_jiben_frm1* ywy_jiben_frm1;
