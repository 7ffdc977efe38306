#include "Hauptframe.h"

#include "Generierungslauf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace tanlisten {

namespace {

// The window is laid out in twips at 96 dots per inch: 15 twips a pixel.
constexpr int TwipsProPixel = 15;

QRect AusTwips(int links, int oben, int breite, int hoehe) {
    return {links / TwipsProPixel, oben / TwipsProPixel, breite / TwipsProPixel,
            hoehe / TwipsProPixel};
}

// The window's typeface. It exists on Windows only; elsewhere a sans serif
// with close metrics stands in (Liberation Sans, from fonts-liberation).
const QString Schriftfamilie = QStringLiteral("MS Sans Serif");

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

    setWindowTitle(QStringLiteral("Riraduvirurivuverirerav"));
    setFixedSize(AusTwips(0, 0, 6855, 4365).size());
    setFont(Schrift(9.75));
    QPalette farben = palette();
    farben.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(farben);
    setAutoFillBackground(true);

    const auto neuesLabel = [this](const char* name, const char* text, QRect rechteck) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(rechteck);
        return label;
    };
    const auto neuesFeld = [this](const char* name, const char* text, QRect rechteck,
                                  Qt::Alignment ausrichtung, QLabel* beschriftung) {
        auto* feld = new QLineEdit(QString::fromUtf8(text), this);
        feld->setObjectName(QString::fromLatin1(name));
        feld->setAlignment(ausrichtung);
        feld->setGeometry(rechteck);
        feld->setAccessibleName(beschriftung->text());
        beschriftung->setBuddy(feld);
        return feld;
    };

    Label1 = neuesLabel("Label1", "Generierung von Wirbelzahlen", AusTwips(240, 240, 6375, 495));
    Label1->setFont(Schrift(18));
    Label1->setForegroundRole(QPalette::Highlight);
    Label2 = neuesLabel("Label2", "TAN-Sets sollen angelegt werden (max. 99)",
                        AusTwips(1800, 960, 4215, 255));
    Label3 = neuesLabel("Label3", "TAN soll jedes Set enthalten (max. 99999)",
                        AusTwips(1800, 1440, 4095, 255));
    Label4 = neuesLabel("Label4", "Stellen soll jede TAN haben (max. 9)",
                        AusTwips(1800, 1920, 3975, 255));
    Label5 = neuesLabel("Label5", "Verzeichnis, in dem die TAN-Sets gespeichert werden:",
                        AusTwips(960, 2400, 5175, 255));

    AnzahlSets = neuesFeld("AnzahlSets", "1", AusTwips(960, 960, 735, 285), Qt::AlignRight, Label2);
    AnzahlTANs =
        neuesFeld("AnzahlTANs", "100", AusTwips(960, 1440, 735, 285), Qt::AlignRight, Label3);
    StellenTANs =
        neuesFeld("StellenTANs", "6", AusTwips(960, 1920, 735, 285), Qt::AlignRight, Label4);
    Verzeichnis = neuesFeld("Verzeichnis", "C:\\TAN\\", AusTwips(960, 2760, 4935, 360),
                            Qt::AlignLeft, Label5);

    // Made before Start, so that it lies beneath the button: hiding Start
    // uncovers it.
    Status = neuesLabel("Status", "", AusTwips(1560, 3480, 3735, 495));
    Status->setFont(Schrift(13.5));
    Status->setAlignment(Qt::AlignCenter);
    Status->setAutoFillBackground(true);
    // Hidden while Start covers it, so that nobody is told of an empty line.
    Status->hide();

    Start = new QPushButton(QStringLiteral("Start"), this);
    Start->setObjectName(QStringLiteral("Start"));
    Start->setFont(Schrift(12));
    Start->setGeometry(AusTwips(960, 3360, 4935, 735));
    Start->setAutoDefault(false); // Enter in a field starts nothing
    Start->setDefault(false);
    connect(Start, &QPushButton::clicked, this, &Hauptframe::Start_Click);

    setTabOrder(AnzahlSets, AnzahlTANs);
    setTabOrder(AnzahlTANs, StellenTANs);
    setTabOrder(StellenTANs, Start);
    setTabOrder(Start, Verzeichnis);
    AnzahlSets->setFocus();
}

void Hauptframe::ZeigeMittig() {
    const QPoint mitte = screen()->availableGeometry().center();
    move(mitte - rect().center());
    show();
    // Where the platform knows the frame once the window is shown, centre
    // the frame rather than the client area.
    QRect rahmen = frameGeometry();
    rahmen.moveCenter(mitte);
    move(rahmen.topLeft());
    // The keyboard goes to AnzahlSets from the start, also where no window
    // manager hands it over.
    activateWindow();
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
