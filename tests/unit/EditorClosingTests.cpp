/*
 * Checks that closing the editor ends any gesture a held control began, and ends it exactly once.
 * Each case builds a fresh editor, opens the mod page when the control is there, and records one
 * parameter's gesture events. It then presses and drags the control through synthesized mouse
 * events, sometimes releases it, and destroys the editor. A second test checks that closing the
 * editor with nothing held sends no event to any parameter.
 */
#include "EditorWindowFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// A host may close the editor while a control is held: no release arrives then. Every gesture a control began must
// still end, once, or a host in touch-automation mode keeps the parameter touched.

namespace
{
using Events = std::vector<std::string>;

// Counts how many recorded events equal kind, e.g. "begin".
long countOf (const Events& events, const std::string& kind) { return std::count (events.begin(), events.end(), kind); }

// A control of the window and the parameter it moves; it is pressed at its centre, or at pressAt when given, and
// dragged by dragBy without a release.
struct HeldControl
{
    // Used only in the trace message that names the failing case.
    const char* name;
    // True when the control sits on the modulation page, which must be shown before it is pressed.
    bool modPage;
    juce::String parameterID;
    // Finds the component that receives the mouse events in a freshly built editor.
    std::function<juce::Component&(QuorEditor&)> component;
    juce::Point<float> dragBy;
    // Left null, the press lands at the component's centre.
    std::function<juce::Point<float> (QuorEditor&)> pressAt = nullptr;
};

// The first crossover handle sits at that crossover frequency's x position on the display, rounded
// to a whole pixel; y is fixed at 80.
juce::Point<float> firstHandle (QuorEditor& e)
{
    return {std::round (e.display.frequencyToX (e.display.getCrossoverFrequencies()[0])), 80.0f};
}

std::vector<HeldControl> heldControls()
{
    // Knobs are dragged 30 pixels upward and the matrix slider 20 pixels right, each far enough to
    // change the value.
    const juce::Point<float> up{0.0f, -30.0f};
    const juce::Point<float> right{20.0f, 0.0f};

    return {
        {"crossover 1 handle",
         false,
         crossoverParamID (0),
         [] (QuorEditor& e) -> juce::Component& { return e.display; },
         {60.0f, 0.0f},
         firstHandle},
        {"Input knob", false, ParamIDs::inGain, [] (QuorEditor& e) -> juce::Component& { return e.inputKnob.slider; },
         up},
        {"band 2 Drive knob", false, bandParamID (1, "drive"),
         [] (QuorEditor& e) -> juce::Component& { return e.strips[1]->driveKnob.slider; }, up},
        {"LFO 1 Rate knob", true, lfoParamID (0, "rate"),
         [] (QuorEditor& e) -> juce::Component& { return e.modView.lfoPanels[0]->rateKnob.slider; }, up},
        {"matrix slot 3 amount", true, modParamID (2, "amount"),
         [] (QuorEditor& e) -> juce::Component& { return e.modView.rows[2]->amountSlider; }, right},
    };
}
} // namespace

using EditorClosing = EditorWindowFixture;

// Each control runs twice: once held at closing, where only the closing can end the gesture, and
// once released first, where the closing must not end it again.
TEST_F (EditorClosing, ClosingWhileAControlIsHeldEndsItsGestureOnce)
{
    for (const auto& control : heldControls())
    {
        for (const auto released : {false, true})
        {
            SCOPED_TRACE (std::string (control.name) + (released ? ", released before closing" : ", held"));
            // Assigning the new editor destroys the previous one before this case is recorded.
            editor = std::make_unique<QuorEditor> (processor);
            editor->showModPage (control.modPage);

            // The recorder is attached before the press, so the begin event is captured.
            GestureRecorder recorder (parameter (control.parameterID));
            auto& component = control.component (*editor);
            const auto from =
                control.pressAt ? control.pressAt (*editor) : component.getLocalBounds().getCentre().toFloat();
            const auto to = from + control.dragBy;

            component.mouseDown (mouseEventAt (component, from));
            component.mouseDrag (dragEvent (component, from, to));

            if (released)
                component.mouseUp (dragEvent (component, from, to));

            // Before closing there must be exactly one begin, and an end only if the control was
            // released.
            EXPECT_EQ (countOf (recorder.events, "begin"), 1);
            EXPECT_EQ (countOf (recorder.events, "end"), released ? 1 : 0);

            // Destroying the editor is the only step that can end a held gesture.
            editor.reset();

            EXPECT_EQ (countOf (recorder.events, "begin"), 1);
            EXPECT_EQ (countOf (recorder.events, "end"), 1);
            // Every value change must fall inside a begin ... end pair, and at least one change
            // must have happened.
            EXPECT_TRUE (recorder.allChangesInsideGestures()) << ::testing::PrintToString (recorder.events);
        }
    }
}

TEST_F (EditorClosing, ClosingWithNothingHeldEndsNoGesture)
{
    std::vector<std::unique_ptr<GestureRecorder>> recorders;

    // Listens to every parameter, so any stray begin or end from closing gets caught.
    for (auto* p : processor.getParameters())
        recorders.push_back (std::make_unique<GestureRecorder> (*p));

    // The mod page is shown first, so its controls are also built and torn down.
    editor->showModPage (true);
    editor.reset();

    for (const auto& recorder : recorders)
        EXPECT_TRUE (recorder->events.empty());
}
