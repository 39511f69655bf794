#pragma once
// The card password dialog of the card operations and the stored-value
// checkout: one masked edit, Enter as 确定 and Esc as 取消.

#include "core/ui/workwindow.h"

class QLineEdit;
class QPushButton;

class TcardPassword_frm : public WorkWindow {
    Q_OBJECT
  public:
    explicit TcardPassword_frm(QWidget* parent = nullptr);

    QLineEdit* RzEdit1;
    QPushButton* RzBitBtn1; // 确定
    QPushButton* RzBitBtn2; // 取消

    // Asks for the card password of a member whose stored password is
    // `stored`: true when the typed one matches; a wrong one shows `wrongText`,
    // 取消 ends quietly. `typed`, when given, gets what was typed, for the save
    // to compare again with the member it reads.
    static bool Check(QWidget* parent, const QString& stored, const QString& wrongText,
                      QString* typed = nullptr);
};
extern TcardPassword_frm* cardPassword_frm;
