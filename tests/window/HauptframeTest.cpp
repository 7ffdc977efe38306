/*
 * Drives the real main window through Qt Test and checks its opening layout, each control's place
 * and font, tab order, Enter handling, the one-shot Start click with its corrections and files,
 * and the error tooltip. The fixture owns a fresh Hauptframe per test and finds controls by object
 * name. Most tests first show it centred and wait until it is active, since focus, childAt and key
 * clicks depend on a shown, active window. SteuerelementTest repeats one check over every entry of
 * test::Steuerelementfaelle. A paint-counting event filter shows that status and window are
 * repainted inside the calls themselves.
 */
#include "Hauptframe.h"
#include "Fensterfaelle.h"
#include "Generierungslauf.h"
#include "Statustexte.h"
#include "TempVerzeichnis.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tanlisten {
namespace {

namespace fs = std::filesystem;
using test::LiesDatei;
using test::Steuerelementfall;
using test::TempVerzeichnis;

// Goes through the path's std::string form, so expected paths read exactly as string() gives them.
QString Q(const fs::path& pfad) {
    return QString::fromStdString(pfad.string());
}

// Passes an explicit length because a string_view need not end in a null character.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class HauptframeTest : public ::testing::Test {
protected:
    // Finds a descendant of the window by type and object name; a missing one records a nonfatal
    // failure naming it and yields null.
    template <class T = QWidget> T* Element(std::string_view name) {
        T* element = Fenster.findChild<T*>(Q(name));
        EXPECT_NE(element, nullptr) << name;
        return element;
    }
    // The topmost control at the middle of the status line.
    QWidget* ObenAufStatus() { return Fenster.childAt(Element("Status")->geometry().center()); }
    // Waits for activation because focus and key clicks reach only the active window.
    void ZeigeAktiv() {
        Fenster.ZeigeMittig();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenster));
    }
    void Klick() { QTest::mouseClick(Element<QPushButton>("Start"), Qt::LeftButton); }
    // Sets the four input fields directly rather than typing, so no key events reach the window.
    void SetzeFelder(const char* sets, const char* tans, const char* stellen,
                     const fs::path& ordner) {
        Element<QLineEdit>("AnzahlSets")->setText(QString::fromLatin1(sets));
        Element<QLineEdit>("AnzahlTANs")->setText(QString::fromLatin1(tans));
        Element<QLineEdit>("StellenTANs")->setText(QString::fromLatin1(stellen));
        Element<QLineEdit>("Verzeichnis")->setText(Q(ordner));
    }

    // gtest builds a new fixture object per test, so each test starts from an unused window.
    Hauptframe Fenster;
};

TEST_F(HauptframeTest, OeffnetMittigMitAnfangswertenUndFokusImErstenFeld) {
    ZeigeAktiv();

    EXPECT_EQ(Fenster.windowTitle(), Q(test::Fenstertitel));
    EXPECT_EQ(Fenster.Feldtext(Feld::AnzahlSets), test::Fall("AnzahlSets").Anfangstext);
    EXPECT_EQ(Fenster.Feldtext(Feld::AnzahlTANs), test::Fall("AnzahlTANs").Anfangstext);
    EXPECT_EQ(Fenster.Feldtext(Feld::StellenTANs), test::Fall("StellenTANs").Anfangstext);
    EXPECT_EQ(Fenster.Feldtext(Feld::Verzeichnis), test::Fall("Verzeichnis").Anfangstext);
    EXPECT_EQ(QApplication::focusWidget(), Element("AnzahlSets"));

    // The empty status line lies beneath Start.
    EXPECT_TRUE(Element<QLabel>("Status")->text().isEmpty());
    // childAt returns the topmost child at that point, so Start is stacked above the empty status
    // line.
    EXPECT_EQ(ObenAufStatus(), Element("Start"));

    EXPECT_EQ(Fenster.size(),
              QSize(test::Pixel(test::FensterbreiteTwips), test::Pixel(test::FensterhoeheTwips)));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(Fenster.minimumSize(), Fenster.maximumSize());
    const Qt::WindowFlags flaggen = Fenster.windowFlags();
    EXPECT_TRUE(flaggen.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flaggen.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flaggen.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Fenster.palette().color(QPalette::Window),
              QColor(test::HintergrundRot, test::HintergrundGruen, test::HintergrundBlau));
    const QWidget* titel = Element("Label1");
    EXPECT_EQ(titel->palette().color(titel->foregroundRole()),
              titel->palette().color(QPalette::Highlight));

    const QPoint mitte = Fenster.screen()->availableGeometry().center();
    // Rounding when halving odd sizes may move the centre. manhattanLength sums both offsets, so
    // (1,0) passes while (1,1) fails.
    EXPECT_LE((Fenster.frameGeometry().center() - mitte).manhattanLength(), 1);
}

// Links breaks out of the switch to reach the shared default below.
Qt::Alignment QtAusrichtung(const Steuerelementfall& fall) {
    switch (fall.Textausrichtung) {
    case test::Ausrichtung::Rechts:
        return Qt::AlignRight;
    case test::Ausrichtung::Mitte:
        return Qt::AlignCenter;
    case test::Ausrichtung::Links:
        break;
    }
    // Labels start at their top left corner; a field centres its line.
    return fall.Typ == test::Art::Label ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft;
}

// Combines the window fixture with one control case as the parameter.
class SteuerelementTest : public HauptframeTest,
                          public ::testing::WithParamInterface<Steuerelementfall> {};

// Text, place, font and alignment of each control, that the substitute font
// fits each text into its box, and the accessible names of the fields.
TEST_P(SteuerelementTest, LiegtMitSchriftAnSeinemPlatz) {
    const Steuerelementfall& soll = GetParam();
    const QWidget* element = Element(soll.Name);
    ASSERT_NE(element, nullptr);

    const test::Twips& r = soll.Rechteck;
    EXPECT_EQ(element->geometry(), QRect(test::Pixel(r.Links), test::Pixel(r.Oben),
                                         test::Pixel(r.Breite), test::Pixel(r.Hoehe)));
    EXPECT_EQ(element->font().pixelSize(), test::Schriftpixel(soll.Schriftpunkte));
    EXPECT_EQ(QFontInfo(element->font()).family(), "Liberation Sans");

    // What the text needs: a whole line of the font in labels and the
    // button; in the fields, whose line box the style trims, the ink itself.
    const QFontMetrics masse(element->font());
    QString text;
    Qt::Alignment ausrichtung;
    // contentsRect excludes the widget's contents margins; fields are trimmed further below.
    QRect platz = element->contentsRect();
    QSize bedarf;
    if (const auto* label = qobject_cast<const QLabel*>(element)) {
        text = label->text();
        EXPECT_EQ(text, Q(soll.Anfangstext));
        if (text.isEmpty()) // the status line: its longest text
            text = Q(StatusFehler);
        ausrichtung = label->alignment();
        // horizontalAdvance is the pen width of the whole text, and height() is ascent plus
        // descent, a full line.
        bedarf = {masse.horizontalAdvance(text), masse.height()};
    } else if (const auto* feld = qobject_cast<const QLineEdit*>(element)) {
        text = feld->text();
        EXPECT_EQ(text, Q(soll.Anfangstext));
        ausrichtung = feld->alignment();
        // For a 100×24 field this leaves 92×18.
        platz.adjust(4, 3, -4, -3); // frame and text margins
        // tightBoundingRect measures only inked pixels, so a row of digits needs less height than
        // a full line.
        bedarf = masse.tightBoundingRect(text).size();
        // The field's accessible name must equal the opening text of the label case named by
        // Beschriftung.
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(Element(soll.Name));
        ASSERT_NE(zugang, nullptr);
        EXPECT_EQ(zugang->text(QAccessible::Name), Q(test::Fall(soll.Beschriftung).Anfangstext));
    } else {
        // Whatever is neither label nor field is taken as the push button.
        text = qobject_cast<const QPushButton*>(element)->text();
        EXPECT_EQ(text, Q(soll.Anfangstext));
        ausrichtung = Qt::AlignCenter; // a push button centres its text
        bedarf = {masse.horizontalAdvance(text), masse.height()};
    }
    EXPECT_EQ(ausrichtung, QtAusrichtung(soll));
    EXPECT_LE(bedarf.width(), platz.width()) << text.toStdString();
    EXPECT_LE(bedarf.height(), platz.height()) << text.toStdString();
}

// Each instance is named after its control, so a failure shows which control broke; the names must
// be unique.
INSTANTIATE_TEST_SUITE_P(Hauptframe, SteuerelementTest,
                         ::testing::ValuesIn(test::Steuerelementfaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// Starts from AnzahlSets, which holds focus on opening, and presses Tab once per entry, recording
// where focus lands.
TEST_F(HauptframeTest, TabFuehrtDurchFelderUndStart) {
    ZeigeAktiv();
    QStringList folge, soll;
    for (const std::string_view name : test::Tabfolge) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        folge << QApplication::focusWidget()->objectName();
        soll << Q(name);
    }
    EXPECT_EQ(folge, soll);
}

// Sends both Return and keypad Enter to every field. Start stays visible, the status stays empty
// and the folder stays empty, so no run began.
TEST_F(HauptframeTest, EnterInEinemFeldStartetNichts) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    SetzeFelder("1", "100", "6", ordner.Ort());
    for (const std::string_view name : test::Eingabefelder) {
        QTest::keyClick(Element(name), Qt::Key_Return);
        QTest::keyClick(Element(name), Qt::Key_Enter);
    }
    // Runs anything the key presses posted before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(Element("Start")->isVisible());
    EXPECT_TRUE(Element<QLabel>("Status")->text().isEmpty());
    EXPECT_TRUE(fs::is_empty(ordner.Ort()));
}

// One click: the fields are corrected, Start is gone for good and uncovers
// the final status, and the files are written; a second click does nothing.
TEST_F(HauptframeTest, KlickKorrigiertSchreibtUndStartetNurEinmal) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    const fs::path ziel = ordner.Ort() / "neu";
    // All three numbers are out of range, and the folder does not exist yet.
    SetzeFelder("150", "0", "1", ziel);

    Klick();

    // From the expectations: 150 sets becomes 99, 0 TANs becomes 1, 1 digit becomes 3.
    EXPECT_EQ(Fenster.Feldtext(Feld::AnzahlSets), "99");
    EXPECT_EQ(Fenster.Feldtext(Feld::AnzahlTANs), "1");
    EXPECT_EQ(Fenster.Feldtext(Feld::StellenTANs), "3");
    EXPECT_TRUE(Element("Start")->isHidden());
    EXPECT_EQ(ObenAufStatus(), Element("Status"));
    EXPECT_EQ(Element<QLabel>("Status")->text(), "  Fertig!");
    EXPECT_TRUE(Element("Status")->toolTip().isEmpty());
    EXPECT_TRUE(fs::exists(ziel / "TANSet01.TAN"));
    EXPECT_TRUE(fs::exists(ziel / "TANSet99.TAN"));
    const std::string alle = LiesDatei(ziel / "TAN_Alle.TAN");
    // 99 sets of one three-digit TAN, each with a two-byte line end, give 99 × 5 = 495 bytes.
    EXPECT_EQ(alle.size(), 99u * 5u);

    // A mouse click cannot reach the hidden button, so click() is called directly. An unchanged
    // file shows no second run happened.
    qobject_cast<QPushButton*>(Element("Start"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(Element("Start")->isHidden());
    EXPECT_EQ(LiesDatei(ziel / "TAN_Alle.TAN"), alle);
}

TEST_F(HauptframeTest, ZeigtSchreibfehlerMitPfadUndGrund) {
    ZeigeAktiv();
    TempVerzeichnis ordner;
    // Folders where two of the files should go: each is one line of the tip.
    fs::create_directories(ordner.Ort() / "TANSet01.TAN");
    fs::create_directories(ordner.Ort() / "TAN_Alle.TAN");
    SetzeFelder("2", "10", "4", ordner.Ort());

    Klick();

    const auto* status = Element<QLabel>("Status");
    EXPECT_EQ(status->text(), "  Fehler beim Schreiben!");
    // Uses the library's text for EISDIR, the error a folder in a file's place yields; the tooltip
    // joins one line per failed file with "<br>".
    const QString grund = QString::fromStdString(std::generic_category().message(EISDIR));
    EXPECT_TRUE(status->toolTip().contains(Q(ordner.Ort() / "TANSet01.TAN") + ": " + grund +
                                           "<br>" + Q(ordner.Ort() / "TAN_Alle.TAN") + ": " +
                                           grund))
        << status->toolTip().toStdString();
    // TAN_Alle is still tried, as the tip shows, yet no later set file is written.
    EXPECT_FALSE(fs::exists(ordner.Ort() / "TANSet02.TAN"));
}

// Counts the paint events a widget receives.
class Malzaehler : public QObject {
public:
    explicit Malzaehler(QWidget* ziel) { ziel->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ereignis) override {
        // The bool adds one per paint event; returning false lets the widget still paint.
        Anzahl += ereignis->type() == QEvent::Paint;
        return false;
    }
    int Anzahl = 0;
};

// The run never returns to the event loop, so the status line and the
// window must be painted inside the calls themselves.
TEST_F(HauptframeTest, MaltStatusUndFensterSofort) {
    Fenster.ZeigeMittig();
    // Painting needs only an exposed window, not an active one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fenster));
    // Start is hidden first, so the status label is uncovered and receives its own paint events.
    Fenster.VerbergeStart();
    Malzaehler status(Element("Status"));
    Malzaehler feld(Element("AnzahlSets"));
    Malzaehler fenster(&Fenster);

    Fenster.SetzeStatus("Erzeuge TAN 1");
    // Each SetzeStatus must paint the label exactly once before it returns, without an event loop
    // turn.
    EXPECT_EQ(status.Anzahl, 1);
    EXPECT_EQ(Element<QLabel>("Status")->text(), "Erzeuge TAN 1");
    Fenster.SetzeStatus("Schreibe Set 1");
    EXPECT_EQ(status.Anzahl, 2);
    EXPECT_EQ(Element<QLabel>("Status")->text(), "Schreibe Set 1");

    // Setting a field's text alone must not paint it; ZeichneFenster then paints the field and the
    // window once each.
    Fenster.SetzeFeldtext(Feld::AnzahlSets, "99");
    const int fensterVorher = fenster.Anzahl;
    EXPECT_EQ(feld.Anzahl, 0);
    Fenster.ZeichneFenster();
    EXPECT_EQ(feld.Anzahl, 1);
    EXPECT_EQ(fenster.Anzahl, fensterVorher + 1);
}

} // namespace
} // namespace tanlisten
