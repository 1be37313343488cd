#pragma once

#include <QList>
#include <QWidget>

namespace quillet {

class DestinationButton;

// The bottom navigation bar of the compact layout, 70 high, with the four destinations side
// by side. Selecting a destination goes to its route.
class AppNavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;

    explicit AppNavigationBar(int tab, QWidget *parent = nullptr);

    int tab() const { return m_tab; }
    const QList<DestinationButton *> &destinations() const { return m_destinations; }

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    int m_tab;
    QList<DestinationButton *> m_destinations;
};

} // namespace quillet
