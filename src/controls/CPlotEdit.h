#pragma once

#include "controls/CCurve.h"
#include "params/Transform.h"

#include <array>

// The reverb's impulse response as a shaded three-dimensional picture over the background: a
// bar for the direct sound, a gap for the pre-delay, then a block for the reverberation whose
// height is its level and whose sloped tail runs down to the bottom edge where the decay ends.
// Three white handles drag the pre-delay and the decay horizontally and the level vertically.
//
// Each value 0..1 maps linearly onto a pixel range; the delay range starts from the bar's x
// and the decay range from the block's x. Pixel positions are relative to the control and
// truncated toward zero. A drag moves only the dragged value and its own pixel; the rest of
// the picture follows when the owner writes the value back through its setter. Thread: the
// editor's.
class CPlotEdit : public CCurve
{
public:
    // The five values, in the order of their transforms, ranges and change marks.
    enum Value : int32_t
    {
        kDirectTime,
        kDirectLevel,
        kDelayTime,
        kReverbLevel,
        kDecayTime,
        kNumValues
    };
    enum Handle : int32_t
    {
        kDirectLevelHandle,
        kDirectTimeHandle,
        kDelayHandle,
        kDecayHandle,
        kLevelHandle,
        kNumHandles,
        kNoHandle = kNumHandles
    };

    // With style bit 0 (kDrawTraceA) the picture is drawn, else only the background.
    CPlotEdit(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
              int32_t style);
    ~CPlotEdit() override;

    void draw(CDrawContext* context) override;
    // A left press begins an edit gesture for the handle under the pointer (-1 for none) and
    // picks the handle the moves drag; the release ends that gesture.
    CMouseEventResult onMouseDown(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const int32_t& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const int32_t& buttons) override;
    // Leaving the frame mid-drag ends the drag's gesture: its release will never come here.
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override { return new CPlotEdit(*this); }

    // Lays the plot out for the control's rectangle with the default ranges and every value
    // at 0.5.
    virtual void initPlot();
    // The tag of the delay, decay or level handle whose hit area holds where (relative to
    // the control), checked in that order; -1 for none.
    virtual int32_t handleTagAt(const CPoint& where) const;

    // Pixel ranges (a for value 0, b for value 1; the levels from a at 1 to b at 0). The delay
    // range is counted from the bar's x, the decay range from the block's; they take effect
    // at the next value setter.
    void setDirectTimeRange(int32_t a, int32_t b);
    void setDirectLevelRange(int32_t a, int32_t b);
    void setDelayTimeRange(int32_t a, int32_t b);
    void setReverbLevelRange(int32_t a, int32_t b);
    void setDecayTimeRange(int32_t a, int32_t b);

    // Values from outside (the parameters), clamped to [0, 1]; each clears its change mark.
    void setDirectTime(float value);
    void setDirectLevel(float value);
    void setDelayTime(float value);
    void setReverbLevel(float value);
    void setDecayTime(float value);

    float getPlotValue(Value which) const { return m_fValues[which]; }
    // Whether a drag changed the value since it was last set from outside.
    bool isChanged(Value which) const { return m_bChanged[which]; }

    // Only the two handles of the direct bar can be hidden; they are never dragged.
    void showDirectLevelHandle(bool show) { m_bHandleShown[kDirectLevelHandle] = show; }
    void showDirectTimeHandle(bool show) { m_bHandleShown[kDirectTimeHandle] = show; }
    bool isHandleShown(Handle which) const { return m_bHandleShown[which]; }
    // The tags the edit gestures of the three draggable handles carry.
    void setHandleTags(int32_t delayTag, int32_t levelTag, int32_t decayTag);

    // Geometry, relative to the control: the bar's x and top, the block's x and top, and
    // where the tail meets the bottom.
    int32_t getX0() const { return m_nX0Bar; }
    int32_t getY1() const { return m_nY1; }
    int32_t getX2() const { return m_nX2; }
    int32_t getY3() const { return m_nY3; }
    int32_t getX4() const { return m_nX4; }
    const CRect& getHandleRect(Handle which) const { return m_handles[which]; }
    const CRect& getHitArea(Handle which) const { return m_hitAreas[which]; }
    Handle getDraggedHandle() const { return m_dragged; }

private:
    // The drag is over: its gesture, when one is open, ends once.
    void endDrag();

    struct Range
    {
        int32_t a = 0;
        int32_t b = 0;
    };

    // The delay, decay or level handle whose hit area holds where, checked in that order;
    // kNoHandle for none. These three are always shown.
    Handle draggableHandleAt(const CPoint& where) const;
    void setRange(Value which, int32_t a, int32_t b);
    // The transform's pixel for a value.
    int32_t pixelOf(Value which, float value);
    // The delay and decay transforms start at the bar's and the block's x.
    void followDirectTime();
    void followDelayTime();
    void placeHandle(Handle which);
    // A drag of value which: pixel becomes pointer held to the value's range (counted from
    // origin) and the value its inverse. Marks the value and answers true only when the value
    // changed.
    bool dragTo(Value which, int32_t origin, int32_t pointer, int32_t& pixel);
    void drawPicture(CDrawContext& context) const;

    std::array<float, kNumValues> m_fValues{};
    std::array<Transform, kNumValues> m_transforms;
    std::array<Range, kNumValues> m_ranges{};
    int32_t m_nX0Bar = 0;
    int32_t m_nY1 = 0;
    int32_t m_nX2 = 0;
    int32_t m_nY3 = 0;
    int32_t m_nX4 = 0;
    std::array<CRect, kNumHandles> m_handles{};
    std::array<CRect, kNumHandles> m_hitAreas{};
    std::array<bool, kNumHandles> m_bHandleShown{};
    int32_t m_nDelayTag = 0;
    int32_t m_nLevelTag = 0;
    int32_t m_nDecayTag = 0;
    std::array<bool, kNumValues> m_bChanged{};
    Handle m_dragged = kNoHandle;
    // The gesture a press began, ended by the release with the same tag.
    bool m_bEditing = false;
    int32_t m_nEditTag = -1;
};
