#pragma once
// A test's own program folder, made like a shipped one (the files of dist/,
// the resource files and new databases), with `dm` created on it. Needs no
// windows: the data-only tests use it alone, TestHome adds the prompts.

#include "core/data/dm.h"

#include <QString>
#include <QTemporaryDir>

class DataHome {
  public:
    // Makes the folder and, unless `start` is false, creates `dm` on it.
    explicit DataHome(bool start = true);
    virtual ~DataHome();
    DataHome(const DataHome&) = delete;
    DataHome& operator=(const DataHome&) = delete;

    QString path(const QString& relative) const;
    QString dir() const { return m_dir.path(); }
    // Creates `dm` and runs its start-up; returns what DataModuleCreate returned.
    bool start(int* exitCode = nullptr);
    void stop();

  private:
    QTemporaryDir m_dir;
    Tdm* m_dm = nullptr;
};
