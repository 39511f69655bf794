#include "sales/ufrmcashboxsetting.h"

#include "core/data/dm.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCashBoxSetting* frmCashBoxSetting = nullptr;
static Windows::Register<TfrmCashBoxSetting> reg("frmCashBoxSetting", frmCashBoxSetting);

namespace {
const char* Section = "CashBoxSetting";
}

TfrmCashBoxSetting::TfrmCashBoxSetting(QWidget* parent) : WorkWindow(parent) {
    setObjectName("frmCashBoxSetting");
    setWindowTitle("钱箱设置");
    auto* layout = new QVBoxLayout(this);
    ckCashBoxAvaiable = new QCheckBox("启用结账时候开启钱箱钱箱", this);
    ckCashBoxAvaiable->setObjectName("ckCashBoxAvaiable");
    ckCashBoxAvaiable->setSizePolicy(QSizePolicy::Fixed,
                                     QSizePolicy::Fixed); // clicks land on the box or its text
    layout->addWidget(ckCashBoxAvaiable);
    auto* form = new QFormLayout;
    cbPort = new QComboBox(this);
    cbPort->setObjectName("cbPort");
    cbPort->addItems({"LPT1", "COM1", "COM2", "COM3", "COM4"});
    // A drawer on a USB receipt printer is a device path (/dev/usb/lp0), typed in.
    cbPort->setEditable(true);
    cbPort->setInsertPolicy(QComboBox::NoInsert);
    form->addRow("端口", cbPort);
    cbPrint = new QComboBox(this);
    cbPrint->setObjectName("cbPrint");
    cbPrint->addItems({"STAR系列兼容", "EPSON及POS58兼容"});
    form->addRow("打印机类型", cbPrint);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, Button1, Button2, "Button1", "Button2"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    LoadSettings();
}

void TfrmCashBoxSetting::LoadSettings() {
    const IniFile& ini = dm->RzRegIniFile1;
    ckCashBoxAvaiable->setChecked(ini.readBool(Section, "Avaiable", false));
    const QString port = ini.readString(Section, "Port", "LPT1");
    const int p = cbPort->findText(port);
    if (p >= 0)
        cbPort->setCurrentIndex(p);
    else if (QDir::isAbsolutePath(port))
        cbPort->setEditText(port);
    else
        cbPort->setCurrentIndex(0);
    const int t = cbPrint->findText(ini.readString(Section, "PrinterType", "EPSON及POS58兼容"));
    cbPrint->setCurrentIndex(t >= 0 ? t : 0);
}

bool TfrmCashBoxSetting::SaveSettings() {
    IniFile& ini = dm->RzRegIniFile1;
    return ini.writeBool(Section, "Avaiable", ckCashBoxAvaiable->isChecked()) &&
           ini.writeString(Section, "Port", cbPort->currentText().trimmed()) &&
           ini.writeString(Section, "PrinterType", cbPrint->currentText());
}

void TfrmCashBoxSetting::Button1Click() {
    if (!SaveSettings()) return Prompt::error(dm->RzRegIniFile1.writeFailure());
    accept();
}

void TfrmCashBoxSetting::Button2Click() {
    reject();
}
