#pragma once

// The about box ("&About..." of the Help menu), which also greets the user
// at start-up: then without its OK button, closing itself after a moment or
// on a click.

#include <QDialog>

class QLabel;
class QPushButton;

namespace korva {

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    enum class TMode { About, Splash };

    explicit TAboutBox(TMode mode, QWidget *parent = nullptr);

    // How long the start-up splash stays.
    static constexpr int SplashMilliseconds = 2500;

    // Shows the splash over the parent; it deletes itself when it closes.
    static TAboutBox *ShowSplash(QWidget *parent);

    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Comments = nullptr;
    QLabel *BuiltWith = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    TMode m_mode;
};

} // namespace korva
