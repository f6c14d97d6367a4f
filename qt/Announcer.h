#pragma once

#include <QString>
#include <QWidget>

namespace bempo {

// What a screen reader says once, unasked (the record view's announcements): a widget without
// a look that screen readers know as a notification, named by the text it says. Each Say
// shows it anew, which is what a reader speaks (Orca speaks a notification as it shows).
class Announcer : public QWidget {
  Q_OBJECT

 public:
  explicit Announcer(QWidget* parent);

  void Say(const QString& text);
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

}  // namespace bempo
