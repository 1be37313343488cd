#pragma once

#include "DialogFrame.h"
#include "WebLinks.h"
#include "base/icons/AppIcon.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class QAbstractButton;
class QBoxLayout;

namespace quillet {

// One row of the feature tour: a feature, or a link to a help or community page.
struct WhatsNewRow {
    IconId icon;
    QString title;
    QString description;
    // Links only: the page the row opens.
    std::optional<HelpLink> link;
    // Links only: a divider follows the row.
    bool dividerAfter = false;
};

// The features the tour presents and its links, in their order, in the current language.
QList<WhatsNewRow> whatsNewFeatures();
QList<WhatsNewRow> whatsNewLinks();

// The tour's box for the room the window offers it: 800 x 550, smaller when the room is
// smaller; the feature column is shown only when the room is at least 800 x 550.
struct WhatsNewLayout {
    QSize box;
    bool featuresShown = false;
};
WhatsNewLayout layoutWhatsNew(QSize room);

// "What's New?": the feature column beside the links of "Get Started". A link row opens its
// page and the dialog stays; a link whose address the deployment does not set is disabled.
// It follows the size of the window it is shown in.
class WhatsNewDialog : public DialogFrame {
    Q_OBJECT
public:
    // The distance the dialog keeps from the window's edges.
    static constexpr int kWindowMargin = 14;

    explicit WhatsNewDialog(QWidget *parent = nullptr);

    // Lays the dialog out for the room the window offers (the window less the margins).
    void setRoom(QSize room);
    bool isFeatureColumnShown() const;
    QWidget *featureColumn() const { return m_features; }
    QWidget *linkColumn() const { return m_links; }
    // The link rows in their order.
    const QList<QAbstractButton *> &linkRows() const { return m_linkRows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void followWindow();

    QWidget *m_features;
    QWidget *m_divider;
    QWidget *m_links;
    QList<QAbstractButton *> m_linkRows;
    QPointer<QWidget> m_window;
};

// Opens the tour over the window of `context` and finishes when it is closed (a tap outside
// closes it). Without a window it finishes at once.
QCoro::Task<void> showWhatsNewDialog(QWidget *context);

} // namespace quillet
