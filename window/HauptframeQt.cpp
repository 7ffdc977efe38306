#include "window/HauptframeQt.h"

#include "generation/Generierungslauf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QWindow>

// The icon's resource lives in this static library: registered by a call,
// so that the linker keeps it. Outside any namespace, as Qt's macro needs.
static void LadeFenstersymbol() {
    Q_INIT_RESOURCE(Fenstersymbol);
}

namespace tanlisten {

namespace {

// The window is laid out in twips at 96 dots per inch: 15 twips a pixel.
constexpr int TwipsProPixel = 15;

QRect AusTwips(const fensterplan::Twips& twips) {
    return {twips.Links / TwipsProPixel, twips.Oben / TwipsProPixel, twips.Breite / TwipsProPixel,
            twips.Hoehe / TwipsProPixel};
}

Qt::Alignment QtAusrichtung(fensterplan::Ausrichtung ausrichtung) {
    switch (ausrichtung) {
    case fensterplan::Ausrichtung::Rechts:
        return Qt::AlignRight;
    case fensterplan::Ausrichtung::Mitte:
        return Qt::AlignCenter;
    case fensterplan::Ausrichtung::Links:
        break;
    }
    return Qt::AlignLeft;
}

// The window's typeface. It exists on Windows only; elsewhere a sans serif
// with close metrics stands in (Liberation Sans, from fonts-liberation).
const QString Schriftfamilie = QString::fromUtf8(
    fensterplan::Schriftfamilie.data(), static_cast<qsizetype>(fensterplan::Schriftfamilie.size()));

void MeldeSchriftersatz() {
    QFont::insertSubstitutions(Schriftfamilie,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}

// Font sizes are in points at 96 dots per inch, like the window's pixel
// sizes, so that a screen set to another resolution enlarges no text beyond
// its fixed box. (Qt's own scaling of whole windows still applies.)
QFont Schrift(double punkte) {
    QFont schrift(Schriftfamilie);
    schrift.setPixelSize(qRound(punkte * 96.0 / 72.0));
    return schrift;
}

QString AlsQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// To assistive technology the window is a frame, as a main window is (a
// plain top-level QWidget would be a mere "filler").
QAccessibleInterface* AlsRahmen(const QString& klasse, QObject* objekt) {
    if (klasse == QLatin1String(Hauptframe::staticMetaObject.className()) && objekt->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(objekt), QAccessible::Window);
    return nullptr;
}

// Rich text, so that paths with '<' or '&' show as they are, one per line.
QString Fehlertext(const Laufergebnis& ergebnis) {
    const std::vector<std::string> meldungen = ergebnis.Meldungszeilen();
    if (meldungen.empty())
        return {};
    QStringList zeilen;
    for (const std::string& meldung : meldungen)
        zeilen << QString::fromStdString(meldung).toHtmlEscaped();
    return QStringLiteral("<p style='white-space:pre'>") + zeilen.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

} // namespace

Hauptframe::Hauptframe(QWidget* parent, Laufumgebung umgebung)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Umgebung(umgebung) {
    MeldeSchriftersatz();
    static const bool rahmen = (QAccessible::installFactory(&AlsRahmen), true);
    (void)rahmen;

    setWindowTitle(AlsQString(fensterplan::Titel));
    // The icon a taskbar and the window manager show: the one of the Win32
    // window, whose sizes Qt's own ICO reader takes (no SVG module needed).
    LadeFenstersymbol();
    setWindowIcon(QIcon(QStringLiteral(":/tanlisten/tanlisten.ico")));
    setFixedSize(AusTwips({0, 0, fensterplan::BreiteTwips, fensterplan::HoeheTwips}).size());
    setFont(Schrift(fensterplan::Grundschriftpunkte));
    QPalette farben = palette();
    const fensterplan::Farbe hintergrund = fensterplan::Hintergrund;
    farben.setColor(QPalette::Window, QColor(hintergrund.Rot, hintergrund.Gruen, hintergrund.Blau));
    setPalette(farben);
    setAutoFillBackground(true);

    for (std::size_t i = 0; i < fensterplan::AnzahlSteuerelemente; ++i)
        Elemente[i] = NeuesElement(fensterplan::Steuerelemente[i]);

    AnzahlSets = Element<QLineEdit>("AnzahlSets");
    AnzahlTANs = Element<QLineEdit>("AnzahlTANs");
    StellenTANs = Element<QLineEdit>("StellenTANs");
    Verzeichnis = Element<QLineEdit>("Verzeichnis");
    Status = Element<QLabel>("Status");
    Start = Element<QPushButton>("Start");
    connect(Start, &QPushButton::clicked, this, &Hauptframe::Start_Click);

    // Tab follows the plan's order through the controls that take the keyboard.
    QWidget* vorige = nullptr;
    for (std::size_t i = 0; i < fensterplan::AnzahlSteuerelemente; ++i) {
        if (!fensterplan::NimmtTastatur(fensterplan::Steuerelemente[i].Typ))
            continue;
        if (vorige != nullptr)
            setTabOrder(vorige, Elemente[i]);
        vorige = Elemente[i];
    }
    Elemente[fensterplan::Nummer(fensterplan::ErsterFokus)]->setFocus();
}

QWidget* Hauptframe::NeuesElement(const fensterplan::Steuerelement& plan) {
    const QString text = AlsQString(plan.Anfangstext);
    QWidget* element = nullptr;
    switch (plan.Typ) {
    case fensterplan::Art::Label:
    case fensterplan::Art::Statuszeile: {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        // Labels start at their top left corner.
        label->setAlignment(plan.Typ == fensterplan::Art::Label
                                ? QtAusrichtung(plan.Textausrichtung) | Qt::AlignTop
                                : QtAusrichtung(plan.Textausrichtung));
        element = label;
        break;
    }
    case fensterplan::Art::Zahlfeld:
    case fensterplan::Art::Textfeld: {
        auto* feld = new QLineEdit(text, this);
        feld->setAlignment(QtAusrichtung(plan.Textausrichtung));
        auto* beschriftung = Element<QLabel>(plan.Beschriftung);
        feld->setAccessibleName(beschriftung->text());
        beschriftung->setBuddy(feld);
        element = feld;
        break;
    }
    case fensterplan::Art::Knopf: {
        auto* knopf = new QPushButton(text, this);
        knopf->setAutoDefault(false); // Enter in a field starts nothing
        knopf->setDefault(false);
        element = knopf;
        break;
    }
    }
    element->setObjectName(AlsQString(plan.Name));
    element->setGeometry(AusTwips(plan.Rechteck));
    if (plan.Schriftpunkte != fensterplan::Grundschriftpunkte)
        element->setFont(Schrift(plan.Schriftpunkte));
    if (plan.Farbe == fensterplan::Textfarbe::Hervorhebung)
        element->setForegroundRole(QPalette::Highlight);
    if (plan.Typ == fensterplan::Art::Statuszeile) {
        element->setAutoFillBackground(true);
        // Hidden while Start covers it, so that nobody is told of an empty line.
        element->hide();
    }
    if (!plan.Unter.empty())
        element->stackUnder(Element(plan.Unter));
    return element;
}

void Hauptframe::ZeigeMittig() {
    Bildmitte = screen()->availableGeometry().center();
    move(*Bildmitte - rect().center());
    show();
    // Where the platform knows the frame once the window is shown, centre
    // the frame rather than the client area; where it learns it later (a
    // reparenting X window manager), moveEvent centres it then.
    RahmenMittig();
    // The keyboard goes to AnzahlSets from the start, also where no window
    // manager hands it over.
    activateWindow();
}

void Hauptframe::moveEvent(QMoveEvent* ereignis) {
    QWidget::moveEvent(ereignis);
    RahmenMittig();
}

void Hauptframe::RahmenMittig() {
    if (!Bildmitte || windowHandle() == nullptr) {
        return;
    }
    // Once per frame the window manager draws: a move by the user afterwards
    // stands.
    const QMargins rahmen = windowHandle()->frameMargins();
    if (isVisible() && rahmen == ZentrierterRahmen) {
        return;
    }
    ZentrierterRahmen = rahmen;
    QRect mitte = frameGeometry();
    mitte.moveCenter(*Bildmitte);
    move(mitte.topLeft());
}

QLineEdit* Hauptframe::Eingabe(Feld feld) const {
    switch (feld) {
    case Feld::AnzahlSets:
        return AnzahlSets;
    case Feld::AnzahlTANs:
        return AnzahlTANs;
    case Feld::StellenTANs:
        return StellenTANs;
    case Feld::Verzeichnis:
        return Verzeichnis;
    }
    return Verzeichnis;
}

std::string Hauptframe::Feldtext(Feld feld) const {
    return Eingabe(feld)->text().toStdString();
}

void Hauptframe::SetzeFeldtext(Feld feld, std::string_view text) {
    Eingabe(feld)->setText(AlsQString(text));
}

void Hauptframe::VerbergeStart() {
    Start->hide();
    // Gone for good: nothing may still offer it to the keyboard.
    Start->setEnabled(false);
    Start->setFocusPolicy(Qt::NoFocus);
    Status->show();
}

void Hauptframe::SetzeStatus(std::string_view text) {
    Status->setText(AlsQString(text));
    Status->repaint();
}

void Hauptframe::ZeichneFenster() {
    repaint();
}

void Hauptframe::Start_Click() {
    if (Gelaufen)
        return;
    Gelaufen = true;
    Ergebnis = Generierungslauf(*this, Zustand, Umgebung);
    Status->setToolTip(Fehlertext(Ergebnis));
    // The result is the next thing a screen reader says: the status line
    // takes the focus (there is nothing left to type) with the final text
    // as its name and, as its description, the corrections and failures in
    // plain text.
    Status->setAccessibleDescription(QString::fromStdString(Ergebnis.Beschreibung()));
    Status->setFocusPolicy(Qt::TabFocus);
    Status->setFocus(Qt::OtherFocusReason);
}

} // namespace tanlisten
