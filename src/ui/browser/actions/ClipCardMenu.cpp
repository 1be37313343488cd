#include "ClipCardMenu.h"

#include "ui/common/PaintedIcon.h"

#include "CopyBack.h"
#include "DesktopOpener.h"
#include "ItemActionsLog.h"
#include "ItemFileActions.h"
#include "ui/browser/list/CardIcons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace quillet {

namespace {

// The glyphs of the menu, on the cards' 24 x 24 grid. Those the cards have already are
// taken from there.
enum class MenuGlyph { download, copy, share, preview, open, exportFile, collection, remove };

void paintMenuGlyph(QPainter &painter, MenuGlyph glyph, const QRectF &box, const QColor &color) {
    switch (glyph) {
    case MenuGlyph::download:
        paintCardIcon(painter, CardIcon::download, box, color);
        return;
    case MenuGlyph::copy:
        paintCardIcon(painter, CardIcon::copy, box, color);
        return;
    case MenuGlyph::open:
        paintCardIcon(painter, CardIcon::openInBrowser, box, color);
        return;
    default:
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case MenuGlyph::share:
        // Three linked dots.
        painter.drawLine(QPointF(8.5, 10.8), QPointF(15.5, 7.2));
        painter.drawLine(QPointF(8.5, 13.2), QPointF(15.5, 16.8));
        painter.setBrush(color);
        painter.drawEllipse(QPointF(18, 6), 2.4, 2.4);
        painter.drawEllipse(QPointF(6, 12), 2.4, 2.4);
        painter.drawEllipse(QPointF(18, 18), 2.4, 2.4);
        break;
    case MenuGlyph::preview: {
        // An eye.
        QPainterPath eye;
        eye.moveTo(2.5, 12);
        eye.cubicTo(6, 5.5, 18, 5.5, 21.5, 12);
        eye.cubicTo(18, 18.5, 6, 18.5, 2.5, 12);
        painter.drawPath(eye);
        painter.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case MenuGlyph::exportFile:
        // A tray with an arrow leaving it.
        painter.drawLine(QPointF(12, 16), QPointF(12, 4));
        painter.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(12, 4), QPointF(17, 9)}));
        painter.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(4, 20), QPointF(20, 20), QPointF(20, 14)}));
        break;
    case MenuGlyph::collection:
        // A folder.
        painter.drawPolygon(QPolygonF(
            {QPointF(3, 6), QPointF(9, 6), QPointF(11, 8.5), QPointF(21, 8.5), QPointF(21, 19), QPointF(3, 19)}));
        painter.drawLine(QPointF(3, 11), QPointF(21, 11));
        break;
    case MenuGlyph::remove:
        // A bin.
        painter.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        painter.drawPolyline(QPolygonF({QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)}));
        painter.drawPolyline(QPolygonF({QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5)}));
        painter.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
        painter.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
        break;
    default:
        break;
    }
    painter.restore();
}

QIcon menuIcon(MenuGlyph glyph, const QColor &color) {
    return iconFromPainter(kContextMenuIconSize,
                           [&](QPainter &painter, const QRectF &box) { paintMenuGlyph(painter, glyph, box, color); });
}

// Runs `use` with the opener of the actions, or the desktop's own.
template <class Use> void withOpener(DesktopOpener *opener, Use use) {
    if (opener) {
        use(*opener);
        return;
    }
    SystemDesktopOpener system;
    use(system);
}

} // namespace

QList<ContextMenuEntry> clipCardMenuEntries(const ClipboardItem &item, QWidget *context, const CardActions &actions) {
    const QPointer<QWidget> card(context);
    const QColor color =
        context ? context->palette().color(QPalette::WindowText) : QApplication::palette().color(QPalette::WindowText);
    const bool available = isAvailableLocally(item);
    const bool fileLike = item.type == ClipItemType::file || item.type == ClipItemType::media;
    QList<ContextMenuEntry> entries;
    const auto add = [&](const QString &label, MenuGlyph glyph, std::function<void()> onTap) {
        entries << ContextMenuEntry::option(label, menuIcon(glyph, color), std::move(onTap));
    };

    if (!available) {
        add(QCoreApplication::translate("ClipCardMenu", "Downloading for offline"), MenuGlyph::download,
            [item, card, actions] { downloadItemFile(item, card, actions); });
    }
    if (available) {
        add(QCoreApplication::translate("ClipCardMenu", "Copy to Clipboard"), MenuGlyph::copy, [item, card, actions] {
            if (actions.offline) copyItemWithFeedback(actions.offline, item, actionContext(card));
        });
        add(QCoreApplication::translate("ClipCardMenu", "Share"), MenuGlyph::share, [item, actions] {
            withOpener(actions.opener, [&](DesktopOpener &opener) { shareItemWithFeedback(item, opener); });
        });
    }
    // The preview and the collection chooser come with their own pages; until a page is
    // there its entry is left out.
    if (actions.openPreview) {
        add(QCoreApplication::translate("ClipCardMenu", "Preview & Edit"), MenuGlyph::preview,
            [item, card, actions] { actions.openPreview(actionContext(card), item); });
    }
    if (item.type == ClipItemType::url) {
        add(QCoreApplication::translate("ClipCardMenu", "Open in browser"), MenuGlyph::open, [item, actions] {
            withOpener(actions.opener, [&](DesktopOpener &opener) { openItemInBrowser(item, opener); });
        });
    }
    if (fileLike && available) {
        add(QCoreApplication::translate("ClipCardMenu", "Export"), MenuGlyph::exportFile, [item, card, actions] {
            CopyFeedbackOptions exportOptions;
            exportOptions.asFile = true;
            if (actions.offline) copyItemWithFeedback(actions.offline, item, actionContext(card), exportOptions);
        });
        add(QCoreApplication::translate("ClipCardMenu", "Open"), MenuGlyph::open, [item, actions] {
            withOpener(actions.opener, [&](DesktopOpener &opener) { openWithSystemApp(item, opener); });
        });
    }
    if (actions.openCollectionChooserForItem) {
        add(QCoreApplication::translate("ClipCardMenu", "Change Collection"), MenuGlyph::collection,
            [item, card, actions] { actions.openCollectionChooserForItem(actionContext(card), item); });
    }
    entries << ContextMenuEntry::divider();
    // The menu does not look at the answer of the confirmation.
    add(QCoreApplication::translate("ClipCardMenu", "Delete"), MenuGlyph::remove,
        [item, card, actions] { confirmAndDeleteItem(card, item, actions); });
    return entries;
}

} // namespace quillet
