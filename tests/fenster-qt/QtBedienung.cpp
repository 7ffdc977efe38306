/*
 * Drives and inspects the Qt main window for the window tests it shares with the other window.
 * Each query finds a child widget by object name through Element, then turns Qt geometry,
 * palettes, alignment flags, window flags and accessibility text into the neutral Pixel and
 * Ausrichtung types. Actions send synthetic key and mouse events through QTest, and some flush the
 * event queue so their effects are visible before the next check.
 */
#include "tests/fenster-qt/QtBedienung.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace tanlisten::test {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Right is tested before centre. Qt::AlignCenter contains AlignHCenter and maps to Mitte, while
// AlignLeft|AlignTop or no horizontal flag maps to Links.
test::Ausrichtung AusQt(Qt::Alignment ausrichtung) {
    if (ausrichtung & Qt::AlignRight)
        return test::Ausrichtung::Rechts;
    if (ausrichtung & Qt::AlignHCenter)
        return test::Ausrichtung::Mitte;
    return test::Ausrichtung::Links;
}

} // namespace

// A missing widget records a non-fatal test failure, and the null pointer is still returned.
QWidget* QtBedienung::Element(std::string_view name) const {
    auto* element = Fenster.findChild<QWidget*>(Q(name));
    EXPECT_NE(element, nullptr) << name;
    return element;
}

// Waiting until the window is active makes sure later key events and focus queries reach it.
void QtBedienung::ZeigeAktiv() {
    Fenster.ZeigeMittig();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Fenster));
}

std::string QtBedienung::Titel() const {
    return Fenster.windowTitle().toStdString();
}

// A top-level widget's width and height exclude the window frame, so this is the client area.
Pixelgroesse QtBedienung::Innenflaeche() const {
    return {Fenster.width(), Fenster.height()};
}

// The size counts as fixed only when minimum equals maximum. The close hint must be set and both
// minimise and maximise hints must be absent.
bool QtBedienung::FesteGroesseOhneMinMax() const {
    const Qt::WindowFlags flaggen = Fenster.windowFlags();
    return Fenster.minimumSize() == Fenster.maximumSize() &&
           flaggen.testFlag(Qt::WindowCloseButtonHint) &&
           !flaggen.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flaggen.testFlag(Qt::WindowMaximizeButtonHint);
}

// The distance is measured between the frame's centre and the centre of the screen's available
// area; an offset of (3, -4) gives 7.
int QtBedienung::AbstandVonDerMitte() const {
    const QPoint mitte = Fenster.screen()->availableGeometry().center();
    return (Fenster.frameGeometry().center() - mitte).manhattanLength();
}

Pixelfarbe QtBedienung::Hintergrund() const {
    const QColor farbe = Fenster.palette().color(QPalette::Window);
    return {farbe.red(), farbe.green(), farbe.blue()};
}

// The widget counts as highlighted when its text colour equals the palette's highlight colour.
bool QtBedienung::InHervorhebungsfarbe(std::string_view name) const {
    const QWidget* element = Element(name);
    return element->palette().color(element->foregroundRole()) ==
           element->palette().color(QPalette::Highlight);
}

std::string QtBedienung::Text(std::string_view name) const {
    const QWidget* element = Element(name);
    if (const auto* label = qobject_cast<const QLabel*>(element))
        return label->text().toStdString();
    if (const auto* feld = qobject_cast<const QLineEdit*>(element))
        return feld->text().toStdString();
    return qobject_cast<const QPushButton*>(element)->text().toStdString();
}

// Only line edits can be written; the name must refer to one.
void QtBedienung::SetzeText(std::string_view name, const std::string& text) {
    qobject_cast<QLineEdit*>(Element(name))->setText(QString::fromStdString(text));
}

Pixelrechteck QtBedienung::Rechteck(std::string_view name) const {
    const QRect r = Element(name)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

int QtBedienung::Schriftpixel(std::string_view name) const {
    return Element(name)->font().pixelSize();
}

test::Ausrichtung QtBedienung::Ausrichtung(std::string_view name) const {
    const QWidget* element = Element(name);
    if (const auto* label = qobject_cast<const QLabel*>(element))
        return AusQt(label->alignment());
    if (const auto* feld = qobject_cast<const QLineEdit*>(element))
        return AusQt(feld->alignment());
    return test::Ausrichtung::Mitte; // a push button centres its text
}

std::string QtBedienung::GenanntNach(std::string_view name) const {
    return ZugangName(name);
}

std::string QtBedienung::Fokus() const {
    const QWidget* fokus = QApplication::focusWidget();
    return fokus != nullptr ? fokus->objectName().toStdString() : std::string();
}

// The Tab key goes to whichever widget holds focus at that moment.
void QtBedienung::Tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Both the main Return key and the keypad Enter key are sent. Pending events are then processed so
// that anything they start has run.
void QtBedienung::Enter(std::string_view name) {
    QTest::keyClick(Element(name), Qt::Key_Return);
    QTest::keyClick(Element(name), Qt::Key_Enter);
    QApplication::processEvents();
}

void QtBedienung::Klick() {
    QTest::mouseClick(Element("Start"), Qt::LeftButton);
}

void QtBedienung::KlickeNochmal() {
    qobject_cast<QPushButton*>(Element("Start"))->click();
    // Past the hidden button, straight to its slot.
    QMetaObject::invokeMethod(&Fenster, "Start_Click", Qt::DirectConnection);
    QApplication::processEvents();
}

bool QtBedienung::Sichtbar(std::string_view name) const {
    return Element(name)->isVisible();
}

// A widget is operable only if it is enabled and can take keyboard focus.
bool QtBedienung::Bedienbar(std::string_view name) const {
    const QWidget* element = Element(name);
    return element->isEnabled() && element->focusPolicy() != Qt::NoFocus;
}

// Returns the name of the child that lies topmost at the status line's centre. It returns an empty
// string when there is none.
std::string QtBedienung::ObenAufStatus() const {
    const QWidget* oben = Fenster.childAt(Element("Status")->geometry().center());
    return oben != nullptr ? oben->objectName().toStdString() : std::string();
}

// An empty tooltip yields no lines at all, rather than one empty line.
std::vector<std::string> QtBedienung::Hinweiszeilen() const {
    const QString tipp = Element("Status")->toolTip();
    if (tipp.isEmpty())
        return {};
    // The tooltip may be rich text. Converting it to plain text and mapping Qt's line separator to
    // '\n' splits both paragraphs and explicit line breaks.
    QString text = QTextDocumentFragment::fromHtml(tipp).toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    std::vector<std::string> zeilen;
    for (const QString& zeile : text.split(QLatin1Char('\n')))
        zeilen.push_back(zeile.toStdString());
    return zeilen;
}

// A widget without an accessibility interface gives an empty name.
std::string QtBedienung::ZugangName(std::string_view name) const {
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(Element(name));
    return zugang != nullptr ? zugang->text(QAccessible::Name).toStdString() : std::string();
}

std::string QtBedienung::ZugangBeschreibung(std::string_view name) const {
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(Element(name));
    return zugang != nullptr ? zugang->text(QAccessible::Description).toStdString() : std::string();
}

std::string QtBedienung::Pfadtext(const std::filesystem::path& pfad) {
    return pfad.string();
}

} // namespace tanlisten::test
