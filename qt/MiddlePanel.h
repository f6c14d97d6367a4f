#pragma once

#include <QFrame>
#include <QMouseEvent>

namespace bempo {

// The middle panel Tengah: a left click that is pressed and released on the panel itself
// (its free area, the place of a hidden digit, a disabled control) is a click on it.
class MiddlePanel : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
  }

 private:
  bool pressed_ = false;
};

}  // namespace bempo
