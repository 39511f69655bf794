#pragma once
// Records what the preview and the designer of a printout were shown.

#include "core/report/reportpreview.h"
#include "testhome.h"

#include <QDialog>

struct Printouts {
    int pages = 0; // of the last preview
    bool designed = false;
    explicit Printouts(TestHome& home) {
        home.prompts.onDialog("ReportPreview", [this](QDialog* p) {
            pages = static_cast<TReportPreview*>(p)->pageCount();
            return int(QDialog::Rejected);
        });
        home.prompts.onDialog("ReportDesigner", [this](QDialog*) {
            designed = true;
            return int(QDialog::Rejected);
        });
    }
};
