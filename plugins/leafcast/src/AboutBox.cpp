#include "AboutBox.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <cstring>

namespace Orx::Qel::Leafcast {
namespace {

// The about dialog: laid out in dialog units (a quarter of the font's average character width
// across, an eighth of its height down), 217 x 105 of them.
class AboutDialog final : public QDialog {
public:
    explicit AboutDialog(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("Leafcast");
        setModal(true);
        QFont dialogFont = font();
        dialogFont.setPointSize(8);
        setFont(dialogFont);
        const QFontMetrics metrics(dialogFont);
        m_unitX = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0 / 4.0;
        m_unitY = metrics.height() / 8.0;
        setFixedSize(X(217), Y(105));

        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("IDOK");
        ok->setDefault(true);
        Place(ok, 82, 83, 50, 14);
        connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });

        AddText("poppler", 77, 10, 61, 8);
        AddText("PDF library", 78, 24, 61, 8);
        AddText("Charts are drawn with poppler, the free PDF rendering library, distributed under the "
                "terms of the GNU General Public License (GPL).",
                15, 41, 188, 29);
    }

    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // Escape and the close box end the dialog as Cancel.
    void reject() override { done(kCancel); }

private:
    int X(int units) const { return static_cast<int>(units * m_unitX + 0.5); }
    int Y(int units) const { return static_cast<int>(units * m_unitY + 0.5); }

    void Place(QWidget* control, int x, int y, int width, int height)
    {
        control->setGeometry(X(x), Y(y), X(width), Y(height));
    }

    void AddText(const char* text, int x, int y, int width, int height)
    {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        Place(label, x, y, width, height);
    }

    double m_unitX = 1.5;
    double m_unitY = 1.625;
};

} // namespace

const char* CAboutBox::GetProperty(const char* key)
{
    if (key && std::strcmp(key, "Name") == 0)
        m_strValue = "Leafcast";
    return m_strValue.c_str();
}

bool CAboutBox::QueryFlag(int, int)
{
    return false;
}

std::intptr_t CAboutBox::ShowAbout(QWidget* parent)
{
    // The dialog lives in the host's application; without one it cannot be shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    AboutDialog dialog(parent);
    return dialog.exec();
}

} // namespace Orx::Qel::Leafcast
