#include "ThemeStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace quillet::theme {

namespace {

// Opacities of the interaction states and of disabled content.
// (The style sheet's states use 8 % for hover and 12 % for pressed.)
constexpr double kDisabledContent = 0.38;
constexpr double kDisabledContainer = 0.12;

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// `layer` laid over `base` at `opacity`, as one opaque colour.
QColor overlaid(const QColor &base, const QColor &layer, double opacity) {
    const auto mix = [opacity](int b, int l) { return int(std::lround(b + (l - b) * opacity)); };
    return QColor(mix(base.red(), layer.red()), mix(base.green(), layer.green()), mix(base.blue(), layer.blue()),
                  base.alpha());
}

QString cssColor(const QColor &color) {
    if (color.alpha() == 255) return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The windows the style sheet reaches: every window of the program but the file dialogs
// (which the desktop draws), marked by this property when they are polished.
constexpr const char *kThemedProperty = "quilletThemed";
constexpr const char *kThemedScope = "*[quilletThemed=\"true\"] ";

// The style sheet with its colours as placeholders: {role}, {role@NN} for the role at NN %
// opacity, {role+layer@NN} for `layer` laid over `role` at NN %. {themed} scopes a rule of
// a bare widget type to the program's own windows.
constexpr const char *kStyleTemplate = R"css(
{themed}QLineEdit, {themed}QTextEdit, {themed}QPlainTextEdit, {themed}QComboBox, {themed}QSpinBox,
{themed}QDoubleSpinBox {
    background: transparent;
    color: {onSurface};
    border: 1px solid {outline};
    border-radius: 12px;
    padding: 7px 11px;
    selection-background-color: {primary};
    selection-color: {onPrimary};
}
{themed}QLineEdit:focus, {themed}QTextEdit:focus, {themed}QPlainTextEdit:focus, {themed}QComboBox:focus,
{themed}QSpinBox:focus, {themed}QDoubleSpinBox:focus {
    border: 2px solid {primary};
    padding: 6px 10px;
}
{themed}QLineEdit[hasError="true"], {themed}QTextEdit[hasError="true"], {themed}QPlainTextEdit[hasError="true"],
{themed}QComboBox[hasError="true"], {themed}QSpinBox[hasError="true"], {themed}QDoubleSpinBox[hasError="true"] {
    border-color: {error};
}
{themed}QLineEdit:disabled, {themed}QTextEdit:disabled, {themed}QPlainTextEdit:disabled, {themed}QComboBox:disabled,
{themed}QSpinBox:disabled, {themed}QDoubleSpinBox:disabled {
    color: {onSurface@38};
    border-color: {onSurface@12};
}
{themed}QSpinBox::up-button, {themed}QSpinBox::down-button, {themed}QDoubleSpinBox::up-button,
{themed}QDoubleSpinBox::down-button {
    subcontrol-origin: padding;
    width: 16px;
}
{themed}QComboBox QAbstractItemView {
    background: {surfaceContainer};
    color: {onSurface};
    selection-background-color: {secondaryContainer};
    selection-color: {onSecondaryContainer};
    border: none;
}

QPushButton[chip="true"] {
    background: transparent;
    color: {onSurfaceVariant};
    border: 1px solid {outline};
    border-radius: 8px;
    padding: 6px 14px;
}
QPushButton[chip="true"]:hover {
    background: {onSurfaceVariant@8};
}
QPushButton[chip="true"]:checked {
    background: {secondaryContainer};
    color: {onSecondaryContainer};
    border-color: {secondaryContainer};
}

QPushButton[buttonStyle], QToolButton[buttonStyle] {
    border: 2px solid transparent;
    border-radius: 20px;
    min-height: 20px;
    padding: 8px 22px;
}
QPushButton[buttonStyle]:disabled, QToolButton[buttonStyle]:disabled {
    color: {onSurface@38};
}
QPushButton[buttonStyle="filled"], QToolButton[buttonStyle="filled"] {
    background: {primary};
    color: {onPrimary};
}
QPushButton[buttonStyle="filled"]:hover, QToolButton[buttonStyle="filled"]:hover {
    background: {primary+onPrimary@8};
}
QPushButton[buttonStyle="filled"]:pressed, QToolButton[buttonStyle="filled"]:pressed {
    background: {primary+onPrimary@12};
}
QPushButton[buttonStyle="tonal"], QToolButton[buttonStyle="tonal"],
QPushButton[buttonStyle="tonalIcon"], QToolButton[buttonStyle="tonalIcon"] {
    background: {secondaryContainer};
    color: {onSecondaryContainer};
}
QPushButton[buttonStyle="tonal"]:hover, QToolButton[buttonStyle="tonal"]:hover,
QPushButton[buttonStyle="tonalIcon"]:hover, QToolButton[buttonStyle="tonalIcon"]:hover {
    background: {secondaryContainer+onSecondaryContainer@8};
}
QPushButton[buttonStyle="tonal"]:pressed, QToolButton[buttonStyle="tonal"]:pressed,
QPushButton[buttonStyle="tonalIcon"]:pressed, QToolButton[buttonStyle="tonalIcon"]:pressed {
    background: {secondaryContainer+onSecondaryContainer@12};
}
QPushButton[buttonStyle="filledError"], QToolButton[buttonStyle="filledError"] {
    background: {error};
    color: {onError};
}
QPushButton[buttonStyle="filledError"]:hover, QToolButton[buttonStyle="filledError"]:hover {
    background: {error+onError@8};
}
QPushButton[buttonStyle="filledError"]:pressed, QToolButton[buttonStyle="filledError"]:pressed {
    background: {error+onError@12};
}
QPushButton[buttonStyle="icon"], QToolButton[buttonStyle="icon"],
QPushButton[buttonStyle="tonalIcon"], QToolButton[buttonStyle="tonalIcon"] {
    min-height: 0px;
    padding: 6px;
    border-radius: 16px;
}
QPushButton[buttonStyle="icon"], QToolButton[buttonStyle="icon"] {
    background: transparent;
    color: {onSurfaceVariant};
}
QPushButton[buttonStyle="icon"]:hover, QToolButton[buttonStyle="icon"]:hover {
    background: {onSurfaceVariant@8};
}
QPushButton[buttonStyle="icon"]:pressed, QToolButton[buttonStyle="icon"]:pressed {
    background: {onSurfaceVariant@12};
}
QPushButton[buttonStyle="filled"]:disabled, QToolButton[buttonStyle="filled"]:disabled,
QPushButton[buttonStyle="tonal"]:disabled, QToolButton[buttonStyle="tonal"]:disabled,
QPushButton[buttonStyle="tonalIcon"]:disabled, QToolButton[buttonStyle="tonalIcon"]:disabled,
QPushButton[buttonStyle="filledError"]:disabled, QToolButton[buttonStyle="filledError"]:disabled {
    background: {onSurface@12};
}
QPushButton[buttonStyle="outlined"], QToolButton[buttonStyle="outlined"] {
    background: transparent;
    color: {primary};
    border: 1px solid {outline};
    padding: 9px 23px;
}
QPushButton[buttonStyle="outlined"]:disabled, QToolButton[buttonStyle="outlined"]:disabled {
    border-color: {onSurface@12};
}
QPushButton[buttonStyle="text"], QToolButton[buttonStyle="text"] {
    background: transparent;
    color: {primary};
    padding: 8px 10px;
}
QPushButton[buttonStyle="outlined"]:hover, QToolButton[buttonStyle="outlined"]:hover,
QPushButton[buttonStyle="text"]:hover, QToolButton[buttonStyle="text"]:hover {
    background: {primary@8};
}
QPushButton[buttonStyle="outlined"]:pressed, QToolButton[buttonStyle="outlined"]:pressed,
QPushButton[buttonStyle="text"]:pressed, QToolButton[buttonStyle="text"]:pressed {
    background: {primary@12};
}

QLabel[role="fieldError"] {
    color: {error};
}

QFrame[card="elevated"] {
    background: {surfaceContainerLow};
    border: none;
    border-radius: 12px;
}
QFrame[card="filled"] {
    background: {surfaceContainerHighest};
    border: none;
    border-radius: 12px;
}
QFrame[card="outlined"] {
    background: {surface};
    border: 1px solid {outlineVariant};
    border-radius: 12px;
}

QWidget#navigationRail {
    background: {surface};
}
QWidget#navigationBar {
    background: {surfaceContainer};
}
QAbstractButton[navDestination] {
    background: transparent;
    color: {onSurfaceVariant};
    border: none;
    border-radius: 16px;
    min-height: 24px;
    padding: 4px 16px;
}
QAbstractButton[navDestination]:hover {
    background: {onSurface@8};
    color: {onSurface};
}
QAbstractButton[navDestination][selected="true"] {
    background: {secondaryContainer};
    color: {onSecondaryContainer};
}

/* The tab bar's scroll arrows lie over the tabs they scroll: they take the colour of the page
   behind the bar (a card's in the wide layout), and no tear is drawn beside them. */
{themed}QTabBar QToolButton {
    background: {surface};
    color: {onSurfaceVariant};
    border: none;
}
{themed}QTabBar[onCard="true"] QToolButton {
    background: {surfaceContainerLow};
}
{themed}QTabBar QToolButton:hover {
    background: {surface+onSurface@8};
}
{themed}QTabBar[onCard="true"] QToolButton:hover {
    background: {surfaceContainerLow+onSurface@8};
}
{themed}QTabBar QToolButton:disabled {
    color: {onSurface@38};
}
{themed}QTabBar::tear {
    image: none;
    width: 0px;
    border: none;
}

{themed}QToolTip, QToolTip[quilletThemed="true"] {
    background: {inverseSurface};
    color: {onInverseSurface};
    border: none;
    border-radius: 4px;
    padding: 4px 8px;
}
)css";

// A window, or the widget a tool tip tells of, inside a file dialog.
bool insideFileDialog(const QWidget *widget) {
    for (const QObject *o = widget; o;) {
        if (qobject_cast<const QFileDialog *>(o)) return true;
        const QVariant tipOwner = o->property("_q_stylesheet_parent");
        o = tipOwner.isValid() ? tipOwner.value<QObject *>() : o->parent();
    }
    return false;
}

// Marks a window of the program (not a file dialog) for the style sheet; a file dialog gets the
// desktop's palette instead.
void markThemed(QWidget *window, const QPalette &desktop) {
    if (insideFileDialog(window)) {
        // On each of its widgets: the style sheet's polish has fixed the palette of those
        // polished already, so they no longer take their window's.
        if (qobject_cast<QFileDialog *>(window)) {
            window->setPalette(desktop);
            for (QWidget *child : window->findChildren<QWidget *>()) child->setPalette(desktop);
        }
        return;
    }
    if (window->property(kThemedProperty).toBool()) return;
    window->setProperty(kThemedProperty, true);
    // A widget asked for its size before its window was polished was polished without the mark.
    const auto repolish = [](QWidget *widget) {
        if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->updateGeometry();
    };
    repolish(window);
    for (QWidget *child : window->findChildren<QWidget *>()) repolish(child);
}

// Marks each window of the program for the style sheet when it is polished; the file dialogs
// are left unmarked and get the desktop's palette, so they look as the desktop draws them.
// The ring inside the focused button of a "buttonStyle", over its fill: a child of the button,
// drawn after it, that lets every mouse event through.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget *button) : QWidget(button) {
        setObjectName(QStringLiteral("buttonFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parent() && event->type() == QEvent::Resize) follow();
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const QWidget *button = parentWidget();
        const QString look = button->property("buttonStyle").toString();
        const QColor color = qApp->property(colorPropertyName(focusRingRole(look)).constData()).value<QColor>();
        if (!color.isValid()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = focusRingRect(size());
        const qreal radius = std::min(ring.width(), ring.height()) / 2;
        painter.drawRoundedRect(ring, radius, radius);
    }

private:
    void follow() {
        setGeometry(parentWidget()->rect());
        raise();
    }
};

bool takesFocusRing(const QWidget *widget) {
    return widget && qobject_cast<const QAbstractButton *>(widget) && widget->property("buttonStyle").isValid() &&
           widget->window()->property(kThemedProperty).toBool();
}

class ThemedWindows : public QObject {
public:
    ThemedWindows(QPalette desktop, QApplication *app) : QObject(app), m_desktop(std::move(desktop)) {
        // Every role counts as set: a widget takes none of them from the program's palette.
        m_desktop.setResolveMask(~QPalette::ResolveMask(0));
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { ringFocused(now); });
    }

    // The focused button of a "buttonStyle" shows the ring; only one widget has the focus, so
    // one ring moves from button to button.
    void ringFocused(QWidget *now) {
        if (!takesFocusRing(now)) {
            if (m_ring) m_ring->hide();
            return;
        }
        if (!m_ring || m_ring->parentWidget() != now) {
            delete m_ring;
            m_ring = new FocusRing(now);
        }
        m_ring->show();
        m_ring->update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!watched->isWidgetType()) return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Polish) {
            // A file dialog polishes most of its widgets while it is being made, before it is
            // known as one: each takes the desktop's palette as it is polished.
            // A widget polished before its window (asked for its size while the window is being
            // made) marks the window first, so it is measured as it will be drawn.
            if (!widget->isWindow() && insideFileDialog(widget))
                widget->setPalette(m_desktop);
            else
                markThemed(widget->window(), m_desktop);
        } else if (event->type() == QEvent::Show && qobject_cast<QFileDialog *>(widget)) {
            markThemed(widget, m_desktop);
        }
        return false;
    }

    const QPalette &desktop() const { return m_desktop; }

private:
    QPalette m_desktop;
    QPointer<FocusRing> m_ring;
};

QPointer<ThemedWindows> &themedWindows() {
    static QPointer<ThemedWindows> windows;
    return windows;
}

} // namespace

QByteArray colorPropertyName(ColorRole role) {
    return QByteArrayLiteral("quillet.color.") + colorRoleName(role).toLatin1();
}

QPalette paletteFor(const ColorScheme &scheme) {
    using R = ColorRole;
    const auto c = [&scheme](ColorRole role) { return scheme.color(role); };
    QPalette palette;
    const auto setAll = [&palette](QPalette::ColorRole role, const QColor &color) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, color);
    };
    setAll(QPalette::Window, c(R::surface));
    setAll(QPalette::WindowText, c(R::onSurface));
    setAll(QPalette::Base, c(R::surface));
    setAll(QPalette::AlternateBase, c(R::surfaceContainerLow));
    setAll(QPalette::Text, c(R::onSurface));
    setAll(QPalette::Button, c(R::surfaceContainer));
    setAll(QPalette::ButtonText, c(R::onSurface));
    setAll(QPalette::BrightText, c(R::onInverseSurface));
    setAll(QPalette::Light, c(R::surfaceBright));
    setAll(QPalette::Midlight, c(R::surfaceContainerHigh));
    setAll(QPalette::Mid, c(R::outlineVariant));
    setAll(QPalette::Dark, c(R::outline));
    setAll(QPalette::Shadow, c(R::shadow));
    setAll(QPalette::Highlight, c(R::primary));
    setAll(QPalette::HighlightedText, c(R::onPrimary));
    setAll(QPalette::Link, c(R::primary));
    setAll(QPalette::LinkVisited, c(R::tertiary));
    setAll(QPalette::ToolTipBase, c(R::inverseSurface));
    setAll(QPalette::ToolTipText, c(R::onInverseSurface));
    setAll(QPalette::PlaceholderText, c(R::onSurfaceVariant));

    const QColor disabledText = withOpacity(c(R::onSurface), kDisabledContent);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::PlaceholderText, QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // Opaque: a style fills a button's box from this colour into pictures it keeps, where a
    // translucent colour came out black.
    const QColor disabledContainer = overlaid(c(R::surface), c(R::onSurface), kDisabledContainer);
    palette.setColor(QPalette::Disabled, QPalette::Button, disabledContainer);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledContainer);
    return palette;
}

QString styleSheetFor(const ColorScheme &scheme) {
    static const QRegularExpression placeholder(QStringLiteral(R"(\{(\w+)(?:\+(\w+))?(?:@(\d+))?\})"));
    const QString source = QString::fromLatin1(kStyleTemplate);
    QString out;
    out.reserve(source.size() + source.size() / 4);
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(source).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        if (match.captured(0) == QLatin1String("{themed}")) {
            out += QLatin1String(kThemedScope);
            continue;
        }
        const std::optional<ColorRole> role = colorRoleFromName(match.captured(1));
        if (!role) {
            // A typo in the template: leave the text as it is rather than emit a wrong colour.
            out += match.captured(0);
            continue;
        }
        QColor color = scheme.color(*role);
        const double opacity = match.captured(3).isEmpty() ? 1.0 : match.captured(3).toInt() / 100.0;
        if (!match.captured(2).isEmpty()) {
            if (const std::optional<ColorRole> layer = colorRoleFromName(match.captured(2)))
                color = overlaid(color, scheme.color(*layer), opacity);
        } else if (opacity < 1.0) {
            color = withOpacity(color, opacity);
        }
        out += cssColor(color);
    }
    out += QStringView(source).mid(last);
    return out.trimmed();
}

QPalette desktopPalette() {
    const QPointer<ThemedWindows> &windows = themedWindows();
    return windows ? windows->desktop() : QApplication::palette();
}

ColorRole focusRingRole(QStringView buttonStyle) {
    if (buttonStyle == u"filled") return ColorRole::onPrimary;
    if (buttonStyle == u"tonal" || buttonStyle == u"tonalIcon") return ColorRole::onSecondaryContainer;
    if (buttonStyle == u"filledError") return ColorRole::onError;
    if (buttonStyle == u"icon") return ColorRole::onSurfaceVariant;
    return ColorRole::primary;
}

QRectF focusRingRect(QSizeF button) {
    constexpr qreal inset = kFocusRingInset + kFocusRingWidth / 2;
    return QRectF(QPointF(0, 0), button).adjusted(inset, inset, -inset, -inset);
}

void applyTheme(QApplication &app, const ColorScheme &scheme) {
    QPointer<ThemedWindows> &windows = themedWindows();
    if (!windows) {
        // The palette before the first theme is the desktop's.
        windows = new ThemedWindows(QApplication::palette(), &app);
        app.installEventFilter(windows);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->testAttribute(Qt::WA_WState_Polished)) markThemed(window, windows->desktop());
    }
    for (ColorRole role : allColorRoles()) app.setProperty(colorPropertyName(role).constData(), scheme.color(role));
    // The published role table's name for the text on the inverse surface.
    app.setProperty("quillet.color.inverseOnSurface", scheme.color(ColorRole::onInverseSurface));
    app.setPalette(paletteFor(scheme));
    app.setStyleSheet(styleSheetFor(scheme));
}

} // namespace quillet::theme
