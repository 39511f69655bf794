#pragma once
// Settings files ("data/sys.ini", "code/sys.ini"): sections of key=value lines.
// Every write reaches the file at once; section and key names compare without
// regard to case; comments, order and unknown lines survive a write. The file is
// UTF-8; one that is not valid UTF-8 is read as GBK (files of older
// installations) and written back as UTF-8.

#include <QDateTime>
#include <QString>
#include <QStringList>

class IniFile {
  public:
    explicit IniFile(const QString& path = {});
    void setPath(const QString& path);
    QString path() const { return m_path; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    double readFloat(const QString& section, const QString& key, double def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;

    // Each returns false when the file could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeFloat(const QString& section, const QString& key, double value);
    bool writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSections() const;
    QStringList readSection(const QString& section) const;       // the keys, in file order
    QStringList readSectionValues(const QString& section) const; // "key=value" lines
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);
    // What a window says when a write failed: "设置文件无法写入：" + the file.
    QString writeFailure() const;

  private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        QString text;  // the line as it stands in the file
        QString name;  // section name or key
        QString value; // entry value
    };
    void load() const;
    void reload() const; // load() even when the file's size and time look unchanged
    bool save() const;
    int findSection(const QString& section) const; // index of the header line or -1
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;

    QString m_path;
    mutable QList<Line> m_lines;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
};
