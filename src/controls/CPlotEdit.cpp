/*
 * Draws a bar and a sloping block whose edges stand for five unit values, and lets the user drag
 * some of those edges by small square handles. Each value has a transform to pixels; the time
 * values are chained, the delay being measured from the bar and the decay from the delay, so a
 * setter also recomputes what hangs on its value. A drag runs the transform backwards, stores the
 * value, marks it changed and tells the listener. Handles, dependent pixels and the cleared mark
 * come from the setters, not from the drag itself.
 */
#include "controls/CPlotEdit.h"

#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/COffscreenContext.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr CColor kFrontFace{179, 179, 179, 255};
constexpr CColor kTopFace{198, 198, 198, 255};
constexpr CColor kSideFace{104, 104, 104, 255};
constexpr CColor kHandleColor{255, 255, 255, 255};

// The faces lie this far right and up of the front shapes: the depth of the picture.
constexpr int32_t kDepthX = 12;
constexpr int32_t kDepthY = 9;
constexpr int32_t kBarWidth = 12;
// The block's flat top before its tail slopes down.
constexpr int32_t kBlockTop = 36;

constexpr int32_t kHandleSize = 5;
// A handle's hit area reaches this far beyond its square on every side.
constexpr int32_t kHitMargin = 5;
// Pointer to pixel: these keep the pointer on the centre of the dragged square.
constexpr int32_t kDelayGrip = -17;
// These mirror the offsets in placeHandle plus 2 for the middle of a 5 pixel square: the delay
// square starts at m_nX2 + 15, so its centre is at + 17; the decay square starts at m_nX4 - 10, so
// its centre is at - 8.
constexpr int32_t kDecayGrip = 8;

// NaN gives 0, like a value below the range.
float clampUnit(float value)
{
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

int32_t limit(int32_t x, int32_t lower, int32_t upper)
{
    if (x < lower)
        return lower;
    return x > upper ? upper : x;
}

void fillQuad(CDrawContext& context, const CPoint (&points)[4], const CColor& color)
{
    context.setFillColor(color);
    context.drawPolygon(points, 4, kDrawFilled);
}

} // namespace

CPlotEdit::CPlotEdit(const CRect& size_, CControlListener* listener_, int32_t tag_,
                     CBitmap* background, int32_t style)
    : CCurve(size_, listener_, tag_, background, style)
{
    m_bHandleShown.fill(true);
    initPlot();
}

CPlotEdit::~CPlotEdit() = default;

void CPlotEdit::initPlot()
{
    layoutCurve();
    m_transforms.fill(Transform(false));
    // The setters below read the values that follow theirs.
    m_fValues.fill(0.5f);
    // All ranges are set before any value, because each setter goes through its transform, and
    // placeHandle reads the direct level range. With linear transforms and a width of 200, the
    // values of 0.5 put the bar at 50, the delay at 50 + 50 = 100 and the decay at 100 + 100 =
    // 200.
    setDirectTimeRange(0, m_nWidth / 2);
    setDirectLevelRange(0, static_cast<int32_t>(m_nHeight * 0.8));
    setDelayTimeRange(0, static_cast<int32_t>(m_nWidth * 0.5));
    setReverbLevelRange(0, static_cast<int32_t>(m_nHeight * 0.8));
    setDecayTimeRange(0, m_nWidth);
    setDirectTime(0.5f);
    setDirectLevel(0.5f);
    setDelayTime(0.5f);
    setReverbLevel(0.5f);
    setDecayTime(0.5f);
    setMouseEnabled(true);
}

// Stores the range as given, relative to its origin, and moves no pixel or handle. For the delay
// and the decay the transform lacks its origin until followDirectTime or followDelayTime adds it,
// so a new delay range needs setDirectTime afterwards, and a new decay range needs setDelayTime or
// setDirectTime.
void CPlotEdit::setRange(Value which, int32_t a, int32_t b)
{
    m_ranges[which] = {a, b};
    const bool level = which == kDirectLevel || which == kReverbLevel;
    // Levels: value 1 at a, so that a larger level lies higher.
    m_transforms[which].setRange(level ? 1.0f : 0.0f, level ? 0.0f : 1.0f, static_cast<float>(a),
                                 static_cast<float>(b));
}

void CPlotEdit::setDirectTimeRange(int32_t a, int32_t b)
{
    setRange(kDirectTime, a, b);
}

void CPlotEdit::setDirectLevelRange(int32_t a, int32_t b)
{
    setRange(kDirectLevel, a, b);
}

void CPlotEdit::setDelayTimeRange(int32_t a, int32_t b)
{
    setRange(kDelayTime, a, b);
}

void CPlotEdit::setReverbLevelRange(int32_t a, int32_t b)
{
    setRange(kReverbLevel, a, b);
}

void CPlotEdit::setDecayTimeRange(int32_t a, int32_t b)
{
    setRange(kDecayTime, a, b);
}

int32_t CPlotEdit::pixelOf(Value which, float value)
{
    return static_cast<int32_t>(std::trunc(m_transforms[which].forward(value)));
}

// Shifts the delay's transform to start at the bar, then passes the move on to the decay. With the
// bar at 50 and a range of 0..100, delay value 0 lies at pixel 50 and value 1 at 150. The values
// themselves stay, only their pixels move.
void CPlotEdit::followDirectTime()
{
    const Range& r = m_ranges[kDelayTime];
    m_transforms[kDelayTime].setRange(0.0f, 1.0f, static_cast<float>(m_nX0Bar + r.a),
                                      static_cast<float>(m_nX0Bar + r.b));
    m_nX2 = pixelOf(kDelayTime, m_fValues[kDelayTime]);
    followDelayTime();
}

// The last link of the chain: the decay is measured from the delay's pixel, so m_nX2 must be up to
// date before this runs.
void CPlotEdit::followDelayTime()
{
    const Range& r = m_ranges[kDecayTime];
    m_transforms[kDecayTime].setRange(0.0f, 1.0f, static_cast<float>(m_nX2 + r.a),
                                      static_cast<float>(m_nX2 + r.b));
    m_nX4 = pixelOf(kDecayTime, m_fValues[kDecayTime]);
}

void CPlotEdit::setDirectTime(float value)
{
    m_fValues[kDirectTime] = clampUnit(value);
    m_nX0Bar = pixelOf(kDirectTime, m_fValues[kDirectTime]);
    followDirectTime();
    // Every handle is placed again, since the bar's move shifts the delay and the decay as well.
    for (int32_t h = 0; h < kNumHandles; ++h)
        placeHandle(static_cast<Handle>(h));
    // Only a drag sets this mark; setting the value from outside clears it.
    m_bChanged[kDirectTime] = false;
    setDirty();
}

void CPlotEdit::setDirectLevel(float value)
{
    m_fValues[kDirectLevel] = clampUnit(value);
    m_nY1 = pixelOf(kDirectLevel, m_fValues[kDirectLevel]);
    placeHandle(kDirectLevelHandle);
    placeHandle(kDirectTimeHandle);
    m_bChanged[kDirectLevel] = false;
    setDirty();
}

void CPlotEdit::setDelayTime(float value)
{
    m_fValues[kDelayTime] = clampUnit(value);
    m_nX2 = pixelOf(kDelayTime, m_fValues[kDelayTime]);
    followDelayTime();
    placeHandle(kDelayHandle);
    // The decay handle follows m_nX4, which has just moved with the delay, and the level handle
    // stands at m_nX2.
    placeHandle(kDecayHandle);
    placeHandle(kLevelHandle);
    m_bChanged[kDelayTime] = false;
    setDirty();
}

void CPlotEdit::setReverbLevel(float value)
{
    m_fValues[kReverbLevel] = clampUnit(value);
    m_nY3 = pixelOf(kReverbLevel, m_fValues[kReverbLevel]);
    placeHandle(kLevelHandle);
    m_bChanged[kReverbLevel] = false;
    setDirty();
}

void CPlotEdit::setDecayTime(float value)
{
    m_fValues[kDecayTime] = clampUnit(value);
    m_nX4 = pixelOf(kDecayTime, m_fValues[kDecayTime]);
    placeHandle(kDecayHandle);
    m_bChanged[kDecayTime] = false;
    setDirty();
}

void CPlotEdit::placeHandle(Handle which)
{
    // The handles under the picture sit on the pixel of direct level 0.
    const int32_t base = m_ranges[kDirectLevel].b;
    // The corner is in the control's own coordinates, as are the pixels it is built from. Some
    // offsets here are tied to kDelayGrip and kDecayGrip: change them together, or the handle
    // jumps when a drag starts.
    CPoint corner;
    switch (which)
    {
    case kDirectLevelHandle:
        corner = CPoint(m_nX0Bar - 2, m_nY1 - 2);
        break;
    case kDirectTimeHandle:
        corner = CPoint(m_nX0Bar + 9, base);
        break;
    case kDelayHandle:
        corner = CPoint(m_nX2 + 15, base);
        break;
    case kDecayHandle:
        corner = CPoint(m_nX4 - 10, base);
        break;
    case kLevelHandle:
        corner = CPoint(m_nX2 - 3, m_nY3 - 2);
        break;
    case kNoHandle:
        return;
    }
    m_handles[which] = CRect(corner, kHandleSize, kHandleSize);
    // A corner at (100, 80) gives a square up to (105, 85) and a hit area from (95, 75) to (110,
    // 90).
    m_hitAreas[which] =
        CRect(corner.x - kHitMargin, corner.y - kHitMargin, corner.x + kHandleSize + kHitMargin,
              corner.y + kHandleSize + kHitMargin);
}

void CPlotEdit::setHandleTags(int32_t delayTag, int32_t levelTag, int32_t decayTag)
{
    m_nDelayTag = delayTag;
    m_nLevelTag = levelTag;
    m_nDecayTag = decayTag;
}

CPlotEdit::Handle CPlotEdit::draggableHandleAt(const CPoint& where) const
{
    // The first match wins where hit areas overlap. The delay and decay squares share a row and
    // coincide when m_nX4 is m_nX2 + 25; the delay is then the one taken. The two direct handles
    // are drawn but cannot be dragged.
    for (Handle h : {kDelayHandle, kDecayHandle, kLevelHandle})
        if (m_hitAreas[h].pointInside(where))
            return h;
    return kNoHandle;
}

int32_t CPlotEdit::handleTagAt(const CPoint& where) const
{
    switch (draggableHandleAt(where))
    {
    case kDelayHandle:
        return m_nDelayTag;
    case kDecayHandle:
        return m_nDecayTag;
    case kLevelHandle:
        return m_nLevelTag;
    default:
        return -1;
    }
}

CMouseEventResult CPlotEdit::onMouseDown(CPoint& where, const int32_t& buttons)
{
    if ((buttons & kLButton) == 0 || !getMouseEnabled())
        return kMouseEventNotHandled;
    // The hit areas are relative to the control, while the pointer arrives in the same coordinates
    // as size.
    const CPoint local(where.x - size.left, where.y - size.top);
    // A press whose release never came still gets its gesture ended.
    if (m_bEditing && pParentFrame != nullptr)
        pParentFrame->endEdit(m_nEditTag);
    // The tag is kept so that endEdit gets the same one as beginEdit, even if setHandleTags is
    // called in between. A press beside the draggable handles still opens a gesture, with tag -1.
    m_nEditTag = handleTagAt(local);
    m_bEditing = true;
    if (pParentFrame != nullptr)
        pParentFrame->beginEdit(m_nEditTag);
    m_dragged = draggableHandleAt(local);
    return kMouseEventHandled;
}

// Limits the pointer to the range shifted by origin, then reads the value back from the pixel.
// With origin 50 and range 0..100, a pointer at 170 is held at 150, which is value 1. The origin
// must be the one the transform was last shifted by, or pixel and value disagree. Returns true
// only if the value changed, though pixel is written either way.
bool CPlotEdit::dragTo(Value which, int32_t origin, int32_t pointer, int32_t& pixel)
{
    const Range& r = m_ranges[which];
    pixel = limit(pointer, origin + r.a, origin + r.b);
    const float value = clampUnit(m_transforms[which].inverse(static_cast<float>(pixel)));
    if (value == m_fValues[which])
        return false;
    m_fValues[which] = value;
    m_bChanged[which] = true;
    return true;
}

CMouseEventResult CPlotEdit::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if ((buttons & kLButton) == 0)
        return kMouseEventNotHandled;
    bool changed = false;
    switch (m_dragged)
    {
    case kDelayHandle:
        // With the control's left edge at 10, a pointer at 127 gives 127 - 10 - 17 = 100 as the
        // new delay pixel.
        changed = dragTo(kDelayTime, m_nX0Bar, where.x - size.left + kDelayGrip, m_nX2);
        break;
    case kDecayHandle:
        changed = dragTo(kDecayTime, m_nX2, where.x - size.left + kDecayGrip, m_nX4);
        break;
    case kLevelHandle:
        // Levels are measured from the control's top, so the origin is 0. No grip is needed, as
        // the square's middle row is m_nY3 itself.
        changed = dragTo(kReverbLevel, 0, where.y - size.top, m_nY3);
        break;
    default:
        break;
    }
    // The listener is called only for a real change, so moves past the end of a range stay silent.
    if (changed)
    {
        if (listener != nullptr)
            listener->valueChanged(this);
        setDirty();
    }
    return kMouseEventHandled;
}

CMouseEventResult CPlotEdit::onMouseUp(CPoint&, const int32_t&)
{
    endDrag();
    return kMouseEventHandled;
}

bool CPlotEdit::removed(CView* parent)
{
    // Ends the gesture while the view still belongs to its frame, so that a beginEdit is not left
    // without its endEdit.
    endDrag();
    return CCurve::removed(parent);
}

// Can be called repeatedly: once m_bEditing is cleared, further calls only reset m_dragged. The
// flag is cleared before endEdit, so a nested call would not end the gesture twice.
void CPlotEdit::endDrag()
{
    m_dragged = kNoHandle;
    if (!m_bEditing)
        return;
    m_bEditing = false;
    if (pParentFrame != nullptr)
        pParentFrame->endEdit(m_nEditTag);
}

void CPlotEdit::drawPicture(CDrawContext& context) const
{
    const int32_t h = m_nHeight;
    CRect bar(m_nX0Bar, m_nY1, m_nX0Bar + kBarWidth, h);
    // The bar's top lies below its bottom when the level's pixel exceeds the height; the faces
    // built from it need ordered sides.
    bar.normalize();
    context.setFillColor(kFrontFace);
    context.fillRect(bar);
    // The upper edge of this face is the bar's top moved by the depth: a left top corner at (50,
    // 40) puts it at (62, 31).
    fillQuad(context,
             {{bar.left - 1, bar.top + 1},
              {bar.left + kDepthX, bar.top - kDepthY},
              {bar.right + kDepthX, bar.top - kDepthY},
              {bar.right - 1, bar.top + 1}},
             kTopFace);
    fillQuad(context,
             {{bar.right, bar.top + 1},
              {bar.right + kDepthX, bar.top - kDepthY},
              {bar.right + kDepthX, bar.bottom - 12},
              {bar.right, bar.bottom}},
             kSideFace);

    // Clockwise from the top left: the flat top, the foot of the slope, the bottom left. The faces
    // below index these corners. With m_nX2 = 100, m_nY3 = 40, m_nX4 = 200 and height 100 the
    // corners are (100, 40), (136, 40), (200, 100) and (100, 100).
    const CPoint block[4] = {{m_nX2, m_nY3}, {m_nX2 + kBlockTop, m_nY3}, {m_nX4, h}, {m_nX2, h}};
    fillQuad(context, block, kFrontFace);
    fillQuad(context,
             {{block[0].x - 2, block[0].y},
              {block[0].x + kDepthX, block[0].y - kDepthY},
              {block[1].x + kDepthX, block[1].y - kDepthY},
              {block[1].x - 2, block[1].y}},
             kTopFace);
    // The tail's face narrows towards the bottom, where the slope ends.
    fillQuad(context,
             {{block[1].x - 1, block[1].y},
              {block[1].x + kDepthX, block[1].y - kDepthY},
              {block[2].x + 10, block[2].y - 11},
              {block[2].x - 1, block[2].y}},
             kSideFace);

    context.setFillColor(kHandleColor);
    // Drawn last so that no face covers a handle.
    for (Handle which :
         {kDirectLevelHandle, kDirectTimeHandle, kDelayHandle, kLevelHandle, kDecayHandle})
        if (m_bHandleShown[which])
            context.fillRect(m_handles[which]);
}

void CPlotEdit::draw(CDrawContext* context)
{
    COffscreenContext offscreen(m_nWidth, m_nHeight);
    drawBackground(offscreen);
    // The style bit of trace A switches the whole picture here; the inherited traces and the zero
    // line are not drawn.
    if ((m_nStyle & kDrawTraceA) != 0)
        drawPicture(offscreen);
    showOffscreen(offscreen, context);
}

bool CPlotEdit::isTypeOf(const char* className) const
{
    return (className != nullptr && std::strcmp(className, "CPlotEdit") == 0) ||
           CCurve::isTypeOf(className);
}
