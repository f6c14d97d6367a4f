/*
 * Speaks a text through the accessibility layer: Say stores it and raises two events, and a reader
 * that then asks for the widget's name gets the stored text from the interface the factory makes.
 * The widget takes no room, focus or mouse input.
 */
#include "qt/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace bempo {

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(Announcer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const Announcer*>(widget())->Text();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("bempo::Announcer") && object && object->isWidgetType()) {
    return new AnnouncerAccessible(static_cast<Announcer*>(object));
  }
  // Null leaves every other object to Qt's remaining factories and defaults.
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncerFactory);
    return true;
  }();
  (void)installed;
  setObjectName(QStringLiteral("Announcer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(0, 0);
}

void Announcer::Say(const QString& text) {
  // Stored before the events go out, since a reader may ask for the name while handling them.
  text_ = text;
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace bempo
