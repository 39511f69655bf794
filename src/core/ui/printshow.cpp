/*
 * Lets the user choose, for each document key, whether a document is printed after saving, and
 * answers that choice for the saving code. The key travels from Open to the window through the
 * radio group's tool tip. FormShow reads the stored mode for the key, and 确定 writes the chosen
 * index back through dm's ini file.
 */
#include "core/ui/printshow.h"

#include "core/data/dm.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include "core/ui/radiogroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tprintshow_frm* printshow_frm = nullptr;

namespace {
const char* Section = "printshow";
}

Tprintshow_frm::Tprintshow_frm(QWidget* parent) : WorkWindow(parent) {
    setObjectName("printshow_frm");
    setWindowTitle("打印选项");
    auto* layout = new QVBoxLayout(this);
    RzLabel3 = new QLabel(this);
    RzLabel3->setObjectName("RzLabel3");
    RzLabel3->setAlignment(Qt::AlignCenter);
    layout->addWidget(RzLabel3);
    RzRadioGroup1 = new RadioGroup("打印选项", {"打印选择框", "直接打印", "不打印"}, this);
    RzRadioGroup1->setObjectName("RzRadioGroup1");
    layout->addWidget(RzRadioGroup1);
    layout->addLayout(OkCancelButtons(this, RzBitBtn1, RzBitBtn2));
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
}

int Tprintshow_frm::Mode(const QString& key) {
    // A key that was never stored gives 0, which asks the user.
    return dm->RzRegIniFile1.readInteger(Section, key, 0);
}

bool Tprintshow_frm::ShouldPrint(const QString& key) {
    switch (Mode(key)) {
    case 0:
        return Prompt::confirm("是否打印单据", "提示");
    case 1:
        return true;
    default:
        return false;
    }
}

void Tprintshow_frm::Open(QWidget* parent, const QString& title, const QString& key) {
    // The setup puts the title and key into the window, where FormShow and 确定 read them.
    Windows::showModal<Tprintshow_frm>(printshow_frm, parent, [&](Tprintshow_frm* w) {
        w->RzLabel3->setText(title);
        w->RzRadioGroup1->setToolTip(key);
    });
}

void Tprintshow_frm::FormShow() {
    const QString key = RzRadioGroup1->toolTip();
    // With no key, no option is selected and the title shows the error instead.
    if (key.isEmpty()) {
        RzRadioGroup1->setItemIndex(-1);
        RzLabel3->setText("传入参数错误");
    } else {
        RzRadioGroup1->setItemIndex(Mode(key));
    }
}

void Tprintshow_frm::RzBitBtn1Click() {
    const QString key = RzRadioGroup1->toolTip();
    // With no key the window only warns, then closes without storing anything.
    if (key.isEmpty())
        Prompt::message("传入参数错误，无改动");
    else if (!dm->RzRegIniFile1.writeInteger(Section, key, RzRadioGroup1->itemIndex()))
        return Prompt::message(dm->RzRegIniFile1.writeFailure());
    accept();
}

void Tprintshow_frm::RzBitBtn2Click() {
    reject();
}
