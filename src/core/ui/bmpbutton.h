#pragma once
// A bitmap button with a caption: the up picture normally, the down picture
// while pressed, hovered or focused; one colour of the pictures shows through.
// Without pictures it is an ordinary push button.

#include <QImage>
#include <QPushButton>

class BmpButton : public QPushButton {
    Q_OBJECT
  public:
    explicit BmpButton(const QString& caption, QWidget* parent = nullptr, int tag = 100);

    int tag() const { return m_tag; }
    void setBitmaps(const QImage& up, const QImage& down, const QColor& transparent);
    bool hasBitmaps() const { return !m_up.isNull(); }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_tag;
    QPixmap m_up, m_down;
};
