/*
 * Paints a button into an RGB32 QImage from a ButtonLook. Without a usable skin it fills the back
 * colour and draws either the caption or a picture standing alone in the centre. With a skin it
 * cuts the state's cell from a five-cell strip: the middle is tiled or filled with a colour, the
 * edges are tiled, the corners are copied keyed, and the caption and picture go where
 * skinnedLayout puts them. All integer geometry passes through checked or whole, which throw
 * ControlError; DrawButton catches it and reports Painted::Failed. ButtonLayout gives callers the
 * same caption rectangle without painting.
 */
#include "buttonpaint.h"

#include "captions.h"
#include "controlerror.h"
#include "mybutton.h"
#include "olecolors.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace buttonpaint {

namespace {

// Narrows a 64-bit result back to qint32. Callers widen to qint64 before adding, so an
// out-of-range sum throws Overflow instead of wrapping.
qint32 checked(qint64 v)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw ControlError(ControlError::Overflow, u"MyButton"_s, u"Taşma"_s);
    return qint32(v);
}

// nearbyint follows the current rounding mode, which by default rounds halves to even (23.5 gives
// 24, 22.5 gives 22). The negated test also rejects NaN, since NaN fails both comparisons.
qint32 whole(double v)
{
    const double r = std::nearbyint(v);
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        throw ControlError(ControlError::Overflow, u"MyButton"_s, u"Taşma"_s);
    return qint32(r);
}

// An image the copies can read row by row: RGB32 or ARGB32 as it is, anything else converted.
QImage readable(const QImage &img)
{
    // The copy loops reinterpret scan lines as QRgb words, so every other format, including
    // premultiplied ARGB, is converted to RGB32 first.
    if (img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32)
        return img;
    return img.convertToFormat(QImage::Format_RGB32);
}

// Copies w x h pixels from (sx, sy); with a key, source pixels of that colour are left out.
// Rows and columns outside either image are skipped.
void copyPixels(QImage &surface, int x, int y, int w, int h, const QImage &from, int sx, int sy, const QRgb *key)
{
    if (w <= 0 || h <= 0 || surface.isNull() || from.isNull())
        return;
    const QImage src = readable(from);
    // Columns are clipped once for all rows. With x = -3, sx = 0, w = 10 and a surface 5 wide, c0
    // = 3 and c1 = 8, capped by the source width. That writes surface columns 0 to 4.
    const int c0 = std::max({0, -x, -sx});
    const int c1 = std::min({w, surface.width() - x, src.width() - sx});
    if (c1 <= c0)
        return;
    for (int row = 0; row < h; ++row) {
        const int sr = sy + row;
        const int dr = y + row;
        // Rows are clipped one by one against both images.
        if (sr < 0 || sr >= src.height() || dr < 0 || dr >= surface.height())
            continue;
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(sr)) + sx;
        QRgb *d = reinterpret_cast<QRgb *>(surface.scanLine(dr)) + x;
        for (int c = c0; c < c1; ++c) {
            // Alpha is forced opaque before the key test, so only the 24 RGB bits are compared
            // with the masked key.
            const QRgb v = s[c] | 0xFF000000u;
            if (!key || (v & 0xFFFFFFu) != *key)
                d[c] = v;
        }
    }
}

// Dark pixels of the picture (nearer black than white), as the monochrome copy has them.
std::vector<bool> darkPixels(const QImage &pic)
{
    // One flag per pixel, row-major with the picture's width, matching the indexing in
    // DrawDisabledPicture.
    std::vector<bool> dark(size_t(pic.width()) * size_t(pic.height()));
    for (int y = 0; y < pic.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(pic.constScanLine(y));
        for (int x = 0; x < pic.width(); ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            // Squared distances to black and white; ties count as dark. Grey 127 gives 48387
            // against 49152 and is dark, while grey 128 is light.
            const int toBlack = r * r + g * g + b * b;
            const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
            dark[size_t(y) * size_t(pic.width()) + size_t(x)] = toBlack <= toWhite;
        }
    }
    return dark;
}

void setPixelClipped(QImage &surface, int x, int y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < surface.width() && y < surface.height())
        reinterpret_cast<QRgb *>(surface.scanLine(y))[x] = colour | 0xFF000000u;
}

} // namespace

Picture Picture::from(const QImage &image)
{
    // A null image gives the empty picture, kind 0. Images with alpha become kind 3 and are
    // painted with QPainter; the rest become kind 1 and are drawn by keyed copy.
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel())
        return {3, image.convertToFormat(QImage::Format_ARGB32_Premultiplied)};
    return {1, image.convertToFormat(QImage::Format_RGB32)};
}

Rect MakeRect(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    return {left, top, right, bottom};
}

Rect MoveRect(const Rect &r, qint32 dLeft, qint32 dTop, qint32 dRight, qint32 dBottom)
{
    // Each edge is moved in 64 bits, so a move past the qint32 range throws rather than wrapping.
    return {checked(qint64(r.left) + dLeft), checked(qint64(r.top) + dTop), checked(qint64(r.right) + dRight),
            checked(qint64(r.bottom) + dBottom)};
}

void NormalizeRect(Rect &r)
{
    // Swaps reversed edges so widths and heights come out non-negative.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

qint32 RectWidth(const Rect &r)
{
    return checked(qint64(r.right) - r.left);
}

qint32 RectHeight(const Rect &r)
{
    return checked(qint64(r.bottom) - r.top);
}

qint32 Ceil(float x)
{
    // Ceiling built from floor, returned through whole: 2.0 stays 2, 2.3 gives 3, and -1.5 gives
    // -1.
    const double f = std::floor(double(x));
    return whole(f >= double(x) ? double(x) : f + 1);
}

QRgb TranslateColor(quint32 ole)
{
    return oleColorOrBlack(ole).rgb();
}

// Red sits in the low byte, green in the next, blue in the third. For example 0x336699 gives r =
// 0x99, g = 0x66, b = 0x33.
void GetRgb(qint32 color, short &r, short &g, short &b)
{
    r = short(color & 255);
    g = short((color / 256) & 255);
    b = short((color / 65536) & 255);
}

void FillRectColor(QImage &surface, const Rect &r, QRgb colour)
{
    // The rectangle is clamped to the surface. The max in the fill keeps the range non-negative
    // when the rectangle lies wholly left of it.
    const int l = std::max(r.left, 0);
    const int t = std::max(r.top, 0);
    const int rt = std::min(r.right, surface.width());
    const int b = std::min(r.bottom, surface.height());
    const QRgb v = colour | 0xFF000000u;
    for (int y = t; y < b; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(surface.scanLine(y));
        std::fill(line + l, line + std::max(l, rt), v);
    }
}

void DrawCaption(QImage &surface, const QFont &font, QColor colour, const QString &text, const Rect &r, int flags)
{
    const QRect box(r.left, r.top, qint64(r.right) - r.left, qint64(r.bottom) - r.top);
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    QPainter p(&surface);
    p.setFont(font);
    p.setPen(colour);
    int qf = Qt::TextSingleLine;
    // DT_CENTER takes precedence over DT_RIGHT; with neither, text is left-aligned. Vertical
    // placement is centred only with DT_VCENTER.
    qf |= (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    qf |= (flags & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    const QString plain = captionAsDrawn(text);
    const QFontMetrics fm(font);
    // Only a caption too wide for the box is elided, using captionAsDrawn's plain form and no
    // mnemonic handling. Otherwise the raw text is drawn with Qt's mnemonic display.
    if ((flags & DT_END_ELLIPSIS) && fm.horizontalAdvance(plain) > box.width())
        p.drawText(box, qf, fm.elidedText(plain, Qt::ElideRight, box.width()));
    else
        p.drawText(box, qf | Qt::TextShowMnemonic, text);
}

void TileBlt(QImage &surface, Rect &dest, Rect &source, const QImage &from)
{
    NormalizeRect(dest);
    NormalizeRect(source);
    const qint32 hd = RectHeight(dest);
    const qint32 hs = RectHeight(source);
    const qint32 wd = RectWidth(dest);
    const qint32 ws = RectWidth(source);
    auto count = [](qint32 d, qint32 s) {
        // A zero source size cannot be tiled. Zero over zero is reported as Overflow, anything
        // else over zero as DivisionByZero.
        if (s == 0)
            throw ControlError(d == 0 ? ControlError::Overflow : ControlError::DivisionByZero, u"MyButton"_s,
                               d == 0 ? u"Taşma"_s : u"Sıfıra bölme"_s);
        // The tile count is the ceiling of d / s. A destination 100 wide from a source 30 wide
        // gives 3.33, so 4 columns start at 0, 30, 60 and 90. Every tile is clipped only to the
        // surface and the skin.
        const qint32 n = Ceil(float(double(d) / double(s)));
        // More tiles than a short can count throws Overflow.
        if (n > std::numeric_limits<short>::max())
            throw ControlError(ControlError::Overflow, u"MyButton"_s, u"Taşma"_s);
        return n;
    };
    const qint32 rows = count(hd, hs);
    const qint32 columns = count(wd, ws);
    for (qint32 r = 0; r < rows; ++r) {
        for (qint32 c = 0; c < columns; ++c)
            copyPixels(surface, checked(dest.left + qint64(c) * ws), checked(dest.top + qint64(r) * hs), ws, hs, from,
                       source.left, source.top, nullptr);
    }
}

void TransBlt(QImage &surface, int x, int y, int width, int height, const QImage &from, int sx, int sy, quint32 keyOle)
{
    // The key keeps only RGB bits, as copyPixels compares them.
    const QRgb key = TranslateColor(keyOle) & 0xFFFFFFu;
    copyPixels(surface, x, y, width, height, from, sx, sy, &key);
}

QSize GetPictureSize(const Picture &picture)
{
    // Kind 0 has no picture and so no size, whatever its image holds.
    return picture.kind == 0 ? QSize(0, 0) : picture.image.size();
}

void DrawPicture(QImage &surface, const Picture &picture, int x, int y, int width, int height, quint32 keyOle)
{
    // Kind 3 is scaled into the box with its alpha. Kind 1 is copied unscaled, clipped to width by
    // height, with the key colour left out. Any other kind draws nothing.
    if (picture.kind == 3) {
        QPainter p(&surface);
        p.drawImage(QRect(x, y, width, height), picture.image);
    } else if (picture.kind == 1) {
        TransBlt(surface, x, y, width, height, picture.image, 0, 0, keyOle);
    }
}

void DrawDisabledPicture(QImage &surface, const Picture &picture, int x, int y, int width, int height, quint32 keyOle)
{
    if (picture.kind == 0 || width <= 0 || height <= 0)
        return;
    // The highlight and shadow are the colours TranslateColor gives for these two values, masked
    // to RGB.
    const QRgb highlight = TranslateColor(0x80000014) & 0xFFFFFFu;
    const QRgb shadow = TranslateColor(0x80000010) & 0xFFFFFFu;
    QImage pic(width, height, QImage::Format_RGB32);
    // The picture is first flattened onto an opaque width-by-height image. Kind 3 sits over the
    // key colour, and kind 1 over white, so any uncovered area counts as light.
    if (picture.kind == 3) {
        pic.fill(TranslateColor(keyOle));
        QPainter p(&pic);
        p.drawImage(QRect(0, 0, width, height), picture.image);
    } else {
        pic.fill(Qt::white);
        copyPixels(pic, 0, 0, width, height, picture.image, 0, 0, nullptr);
    }
    const std::vector<bool> dark = darkPixels(pic);
    // Each pass leaves out its key colour: black for the highlight, white for the shadow.
    for (int pass = 0; pass < 2; ++pass) {
        const QRgb colour = pass == 0 ? highlight : shadow;
        if (colour == (pass == 0 ? 0x000000u : 0xFFFFFFu))
            continue;
        // The highlight goes one pixel right and down, then the shadow is drawn in place over it.
        // A one-pixel edge of highlight shows to the lower right of every dark area.
        const int off = pass == 0 ? 1 : 0;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                if (dark[size_t(j) * size_t(width) + size_t(i)])
                    setPixelClipped(surface, x + off + i, y + off + j, colour);
    }
}

void DrawFocusRect(QImage &surface, const Rect &r)
{
    // An empty or inverted rectangle draws nothing.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    auto flip = [&](int x, int y) {
        // Only pixels where x + y is even are touched, which gives a dotted line. The inversion is
        // an XOR, so drawing the same rectangle twice restores it.
        if (((x + y) & 1) == 0 && x >= 0 && y >= 0 && x < surface.width() && y < surface.height()) {
            QRgb &p = reinterpret_cast<QRgb *>(surface.scanLine(y))[x];
            p = (p ^ 0x00FFFFFFu) | 0xFF000000u;
        }
    };
    for (int x = r.left; x < r.right; ++x) {
        flip(x, r.top);
        // A one-row rectangle's single row is not flipped twice, which would undo it; the same
        // holds for one column below.
        if (r.bottom - 1 > r.top)
            flip(x, r.bottom - 1);
    }
    // The sides skip the top and bottom rows that the first loop already flipped.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        flip(r.left, y);
        if (r.right - 1 > r.left)
            flip(r.right - 1, y);
    }
}

namespace {

int captionFlags(qint32 textAlign)
{
    const int base = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    // textAlign 1 gives right, 2 gives centre, and any other value gives left.
    return base | (textAlign == 1 ? DT_RIGHT : textAlign == 2 ? DT_CENTER : DT_LEFT);
}

// Without a skin: the background, and the caption over the whole control in its own
// text colour, or a picture standing alone centred.
void drawFlat(QImage &surface, const ButtonLook &look, short n, int flags)
{
    const qint32 W = surface.width();
    const qint32 H = surface.height();
    FillRectColor(surface, MakeRect(0, 0, W, H), TranslateColor(look.backColor));
    // Only picturePos 4 draws the picture here. At any other position the flat paint shows just
    // the caption.
    if (look.picture.kind != 0 && look.picturePos == 4) {
        const QSize ps = GetPictureSize(look.picture);
        const qint32 d = n == MyButton::Pressed ? look.displaceText : 0;
        // Centring example: W = 80 and a picture 33 wide give 23.5, which rounds to 24.
        const qint32 px = checked(qint64(whole((W - ps.width()) / 2.0)) + look.displaceText);
        const qint32 py = checked(qint64(whole((H - ps.height()) / 2.0)) + d);
        if (n == MyButton::Disabled)
            DrawDisabledPicture(surface, look.picture, px, py, ps.width(), ps.height(), look.pictureTColor);
        else
            DrawPicture(surface, look.picture, px, py, ps.width(), ps.height(), look.pictureTColor);
        return;
    }
    DrawCaption(surface, look.font, look.foreColor, look.text, MakeRect(0, 0, W, H), flags);
}

// The caption's rectangle and the picture's place of a skinned paint.
Layout skinnedLayout(const ButtonLook &look, qint32 W, qint32 H, short n)
{
    const qint32 cwc = look.sizeCW;
    const qint32 chc = look.sizeCH;
    auto sub = [](qint32 a, qint32 b) { return checked(qint64(a) - b); };
    auto add = [](qint32 a, qint32 b) { return checked(qint64(a) + b); };
    const qint32 d = n == MyButton::Pressed ? look.displaceText : 0;
    Layout at;
    Rect &caption = at.caption;
    // The caption is inset by sizeCW and sizeCH, loses 3 more pixels at the right, and shifts by
    // displaceText when pressed. W = 100, H = 30, insets of 4 and no shift give (4, 4, 93, 26).
    caption = MakeRect(add(cwc, d), add(chc, d), add(sub(sub(W, cwc), 3), d), add(sub(H, chc), d));
    if (look.picture.kind == 0)
        return at;
    const QSize ps = GetPictureSize(look.picture);
    const qint32 pw = ps.width();
    const qint32 ph = ps.height();
    const double th = QFontMetricsF(look.font).height();
    qint32 &px = at.px;
    qint32 &py = at.py;
    py = add(whole((H - ph) / 2.0), d);
    const qint32 L = caption.left;
    const qint32 T = caption.top;
    // picturePos 0 places the picture left of the caption, 1 above it, 2 below it, 3 right of it,
    // and 4 alone in the centre.
    switch (look.picturePos) {
    case 0:
        px = add(L, 3);
        // The caption starts past the picture plus the left inset again. With L = 4 and a picture
        // 16 wide, px = 7 and caption.left = 27.
        caption.left = add(add(px, pw), L);
        break;
    case 1:
        px = whole((W - pw) / 2.0 + L - cwc);
        // The picture, a 3-pixel gap and one text line are centred together, and the caption gets
        // 1.2 line heights. H = 60, ph = 16, th = 15 and T equal to chc give py = 13, a caption
        // top of 32 and a bottom of 50.
        py = whole((H - ph - 3 - th) / 2.0 + T - chc);
        caption.top = add(add(py, ph), 3);
        caption.bottom = whole(th * 1.2 + caption.top);
        break;
    case 2:
        caption.top = whole((H - ph - 3 - th) / 2.0 + T - chc);
        caption.bottom = whole(th * 1.2 + caption.top);
        px = whole((W - pw) / 2.0 + L - cwc);
        py = add(caption.bottom, 3);
        break;
    case 3:
        px = checked(qint64(caption.right) - pw - 3 + L - cwc);
        caption.right = sub(px, 3);
        break;
    case 4:
        // captionShown turns false, so drawSkin draws no caption for this position.
        px = add(whole((W - pw) / 2.0), look.displaceText);
        at.captionShown = false;
        break;
    default:
        break;
    }
    return at;
}

void drawSkin(QImage &surface, const ButtonLook &look, short n)
{
    const QImage &skin = *look.skin;
    const qint32 W = surface.width();
    const qint32 H = surface.height();
    const qint32 cwc = look.sizeCW;
    const qint32 chc = look.sizeCH;
    const qint32 SH = skin.height();
    // The skin is five cells wide, and state n uses cell n - 1, spanning sx to sr. A skin 250 wide
    // at n = 2 uses columns 50 to 100.
    const qint32 cw = whole(skin.width() / 5.0);
    const qint32 sx = checked(qint64(n - 1) * cw);
    const qint32 sr = checked(qint64(n) * cw);
    auto sub = [](qint32 a, qint32 b) { return checked(qint64(a) - b); };
    auto add = [](qint32 a, qint32 b) { return checked(qint64(a) + b); };

    // With fillWithColor, one pixel just inside the cell's corner inset is sampled. If it falls
    // outside the skin, the middle keeps the back colour.
    std::optional<QRgb> sample;
    if (look.fillWithColor) {
        const qint32 x = add(add(sx, cwc), 1);
        const qint32 y = add(chc, 1);
        if (x >= 0 && y >= 0 && x < skin.width() && y < skin.height())
            sample = skin.pixel(x, y);
    }
    // The back colour goes down first. It shows wherever tiles leave gaps or the keyed corners
    // leave magenta out.
    FillRectColor(surface, MakeRect(0, 0, W, H), TranslateColor(look.backColor));
    Rect middle = MakeRect(cwc, chc, sub(W, cwc), sub(H, chc));
    if (look.fillWithColor) {
        if (sample)
            FillRectColor(surface, middle, *sample);
    } else {
        // The cell's middle, without its insets, is tiled over the control's middle.
        Rect from = MakeRect(add(sx, cwc), chc, sub(sr, cwc), sub(SH, chc));
        TileBlt(surface, middle, from, skin);
    }
    // Edges and corners are drawn only when both insets are positive.
    if (chc > 0 && cwc > 0) {
        // Each pair is a target on the control and its source in the cell: top strip, bottom
        // strip, left column, right column.
        const Rect edges[4][2] = {
            {MakeRect(cwc, 0, W, chc), MakeRect(add(sx, cwc), 0, sub(sr, cwc), chc)},
            {MakeRect(cwc, sub(H, chc), W, H), MakeRect(add(sx, cwc), sub(SH, chc), sub(sr, cwc), SH)},
            {MakeRect(0, 0, cwc, H), MakeRect(sx, chc, add(sx, cwc), sub(SH, chc))},
            {MakeRect(sub(W, cwc), chc, W, sub(H, chc)), MakeRect(sub(sr, cwc), chc, sr, sub(SH, chc))},
        };
        for (const auto &edge : edges) {
            Rect to = edge[0];
            Rect from = edge[1];
            TileBlt(surface, to, from, skin);
        }
        constexpr quint32 magenta = 0xFF00FF;
        // The corners are copied unscaled, with magenta pixels left out so the back colour shows
        // through.
        TransBlt(surface, 0, 0, cwc, chc, skin, sx, 0, magenta);
        TransBlt(surface, 0, sub(H, chc), cwc, chc, skin, sx, sub(SH, chc), magenta);
        TransBlt(surface, sub(W, cwc), 0, cwc, chc, skin, sub(sr, cwc), 0, magenta);
        TransBlt(surface, sub(W, cwc), sub(H, chc), cwc, chc, skin, sub(sr, cwc), sub(SH, chc), magenta);
    }

    const int flags = captionFlags(look.textAlign);
    // With two different disabled colours, the second is drawn one pixel right and down beneath
    // the first as a shade. Equal colours draw a single caption.
    const bool twoTone = look.textColorDisabled != look.textColorDisabled2;
    auto disabledCaption = [&](const Rect &r) {
        if (twoTone) {
            const Rect shade = MoveRect(r, 1, 1, 1, 1);
            DrawCaption(surface, look.font, QColor(TranslateColor(look.textColorDisabled2)), look.text, shade, flags);
        }
        DrawCaption(surface, look.font, QColor(TranslateColor(look.textColorDisabled)), look.text, r, flags);
    };

    // This is the same layout ButtonLayout returns, so callers see where the caption was painted.
    const Layout at = skinnedLayout(look, W, H, n);
    if (look.picture.kind == 0) {
        if (n == MyButton::Disabled)
            disabledCaption(at.caption);
        else
            DrawCaption(surface, look.font, QColor(TranslateColor(look.textColorEnabled)), look.text, at.caption,
                        flags);
    } else {
        const QSize ps = GetPictureSize(look.picture);
        // When enabled, the picture is drawn over the caption. When disabled, the embossed picture
        // comes first and the caption over it.
        if (n != MyButton::Disabled) {
            if (at.captionShown)
                DrawCaption(surface, look.font, QColor(TranslateColor(look.textColorEnabled)), look.text, at.caption,
                            flags);
            DrawPicture(surface, look.picture, at.px, at.py, ps.width(), ps.height(), look.pictureTColor);
        } else {
            DrawDisabledPicture(surface, look.picture, at.px, at.py, ps.width(), ps.height(), look.pictureTColor);
            if (at.captionShown)
                disabledCaption(at.caption);
        }
    }
    // The dotted focus frame appears only in the focused or pressed state, inset drawFocus pixels
    // from every side.
    if (look.drawFocus > 0 && (n == MyButton::Focused || n == MyButton::Pressed)) {
        const qint32 f = look.drawFocus;
        DrawFocusRect(surface, MakeRect(f, f, sub(W, f), sub(H, f)));
    }
}

} // namespace

Layout ButtonLayout(const ButtonLook &look, qint32 W, qint32 H, short n)
{
    if (look.skin && !look.skin->isNull())
        return skinnedLayout(look, W, H, n);
    Layout flat;
    flat.caption = MakeRect(0, 0, W, H);
    // Mirrors drawFlat: the caption covers the whole control and is hidden only for a picture
    // standing alone.
    flat.captionShown = look.picture.kind == 0 || look.picturePos != 4;
    return flat;
}

Painted DrawButton(QImage &surface, const ButtonLook &look, short n)
{
    // With hover disabled, the hover state leaves the surface untouched and reports Nothing.
    if (look.disableHover && n == MyButton::Hover)
        return Painted::Nothing;
    // Every helper writes raw 32-bit words through scanLine, so the surface must be RGB32 before
    // painting.
    if (surface.format() != QImage::Format_RGB32)
        surface = surface.convertToFormat(QImage::Format_RGB32);
    // A ControlError from any checked step stops the paint where it stands. The surface may be
    // partly drawn, and the result is Failed.
    try {
        if (!look.skin || look.skin->isNull())
            drawFlat(surface, look, n, captionFlags(look.textAlign));
        else
            drawSkin(surface, look, n);
    } catch (const ControlError &) {
        return Painted::Failed;
    }
    return Painted::Done;
}

} // namespace buttonpaint
