/*
 * Checks how a QuorProcessor's state is written into a block and read back, with the StateBlocks
 * helpers building, saving, restoring and reading blocks. A block holds four magic bytes, a
 * four-byte little-endian length, the XML text and a closing zero byte. Save tests check the exact
 * text a processor writes. Restore tests start from the StateRestore fixture, which moves every
 * parameter and records a preset, then feed it damaged, odd or foreign blocks and check which
 * values, properties and children change. A refused block must leave both the values and the whole
 * state tree as they were.
 */
#include "ExpectedLayout.h"
#include "core/FactoryPresets.h"
#include "StateBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace StateBlocks;

namespace
{
// Root properties that record the last loaded preset; a save writes them as root attributes, ahead
// of the children.
const juce::Identifier presetIndex { "presetIndex" };
const juce::Identifier presetName { "presetName" };

// Prefix of every saved text; the root follows the trailing space on the same line, with no line
// break.
const std::string xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";

// The current plain value, read from the store's atomic raw value rather than through the
// parameter's normalised value.
float plainValue (QuorProcessor& processor, const char* id)
{
    return processor.parameterStore.getRawParameterValue (id)->load();
}

// getDefaultValue is normalised, so it goes through the parameter's range to plain units, e.g. 100
// for mix.
float defaultValue (QuorProcessor& processor, const char* id)
{
    const auto* parameter = processor.parameterStore.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

// A restore sets each value through the parameter, which for a logarithmic range means a single-precision
// logarithm and power there and back: such a value may move by a few units in the last place.
void expectSameValues (const std::vector<float>& actual, const std::vector<float>& expected)
{
    // Both vectors must hold one entry per layout parameter, because the kind of entry i picks the
    // tolerance for value i.
    ASSERT_EQ (actual.size(), ExpectedLayout::parameters.size());
    ASSERT_EQ (expected.size(), ExpectedLayout::parameters.size());

    for (size_t i = 0; i < actual.size(); ++i)
    {
        // The tolerance is two millionths of the expected value, e.g. 0.002 Hz for a crossover at
        // 1000 Hz; other kinds must match exactly.
        if (ExpectedLayout::parameters[i].kind == ExpectedLayout::Kind::logarithmic)
            EXPECT_NEAR (actual[i], expected[i], expected[i] * 2.0e-6f) << ExpectedLayout::parameters[i].id;
        else
            EXPECT_EQ (actual[i], expected[i]) << ExpectedLayout::parameters[i].id;
    }
}

// Display text of every parameter in processor order, so two processors can be compared by what a
// user would see.
std::vector<juce::String> valueTexts (QuorProcessor& processor)
{
    std::vector<juce::String> texts;

    for (auto* parameter : processor.getParameters())
        texts.push_back (parameter->getCurrentValueAsText());

    return texts;
}

// Wraps the given children in the header and the regular root, for tests that only care about the
// children.
std::string stateText (const std::string& children)
{
    return xmlHeader + "<QuorState>" + children + "</QuorState>";
}

// A processor far from its defaults with a preset on record, so that any change a restore makes shows.
class StateRestore : public ::testing::Test
{
protected:
    // Values and tree text are captured after the preset properties are set, so a restore that
    // drops or rewrites them shows up in expectNothingChanged.
    void SetUp() override
    {
        changeEveryParameter (processor, 0.3f);
        processor.parameterStore.state.setProperty (presetIndex, 7, nullptr);
        processor.parameterStore.state.setProperty (presetName, "Tape Glue", nullptr);
        valuesBefore = plainValues (processor);
        treeBefore = treeText (processor);
    }

    // The tree text is compared too, so a refused block that touched only the preset properties or
    // the children still fails; caseName labels the failure.
    void expectNothingChanged (const std::string& caseName)
    {
        EXPECT_EQ (plainValues (processor), valuesBefore) << caseName;
        EXPECT_EQ (treeText (processor), treeBefore) << caseName;
    }

    // A value that the parameter store would never reach from the set-up values.
    static std::string mixBlockText() { return stateText ("<PARAM id=\"mix\" value=\"12.5\"/>"); }

    QuorProcessor processor;
    // Plain values and tree text as they stood at the end of SetUp.
    std::vector<float> valuesBefore;
    juce::String treeBefore;
};
} // namespace

TEST (StateSave, AFreshInstanceWritesEveryDefaultOnOneLine)
{
    QuorProcessor processor;
    const auto block = save (processor);

    // The block must hold more than the header and the closing zero byte.
    ASSERT_GT (block.size(), headerSize + 1);
    EXPECT_EQ (std::string (block.begin(), block.begin() + 4), "VC2!");

    // Reads the length field as little-endian, e.g. bytes 0x10, 0x02, 0, 0 give 0x210 = 528.
    const auto length = (uint32_t) block[4] | (uint32_t) block[5] << 8 | (uint32_t) block[6] << 16
                        | (uint32_t) block[7] << 24;
    // The length counts only the text: the block size less the eight header bytes and the closing
    // zero.
    EXPECT_EQ (length, block.size() - 9);
    EXPECT_EQ (block.back(), 0);

    const auto text = textOf (block);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
    // The text is a single line, with no line breaks or tabs anywhere, not even between children.
    EXPECT_EQ (text.find_first_of ("\r\n\t"), std::string::npos);
    ASSERT_EQ (text.rfind (xmlHeader + "<QuorState><PARAM id=\"", 0), 0u);
    ASSERT_GE (text.size(), 12u);
    // The text ends with the last child's closing quote and slash, followed by the root's end tag.
    EXPECT_EQ (text.substr (text.size() - 15), "\"/></QuorState>");

    // The parameter store keeps its children in the order of its ID map, each with its id and value.
    const std::regex child ("<PARAM id=\"([^\"]+)\" value=\"([^\"]+)\"/>");
    std::vector<std::pair<std::string, double>> written;

    for (std::sregex_iterator it (text.begin(), text.end(), child), end; it != end; ++it)
        written.emplace_back ((*it)[1].str(), std::stod ((*it)[2].str()));

    // Takes what lies between the root tags: 11 characters for <QuorState> and 12 for
    // </QuorState>.
    const auto childrenText = text.substr (xmlHeader.size() + 11, text.size() - xmlHeader.size() - 11 - 12);
    // Removing every matched child must leave nothing, so no other text, whitespace or element
    // sits between the children.
    EXPECT_EQ (std::regex_replace (childrenText, child, ""), "");

    // A fresh save lists children in byte-wise order of their ids, not layout order, so the
    // expected list is sorted the same way before the two are compared position by position.
    auto expected = ExpectedLayout::parameters;
    std::sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b)
               { return std::string (a.id) < std::string (b.id); });

    ASSERT_EQ (written.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (written[i].first, expected[i].id);
        // Relative tolerance, so a default of 0 must be written exactly.
        EXPECT_NEAR (written[i].second, expected[i].defaultValue, std::abs (expected[i].defaultValue) * 1.0e-6);
    }

    // These exact texts fix the number format: whole numbers keep one decimal place, e.g. 2.0 and
    // 100.0.
    for (const auto* exact : { "<PARAM id=\"numBands\" value=\"2.0\"/>", "<PARAM id=\"mix\" value=\"100.0\"/>",
                               "<PARAM id=\"lfo2_rate\" value=\"0.25\"/>", "<PARAM id=\"autoGain\" value=\"1.0\"/>",
                               "<PARAM id=\"env1_threshold\" value=\"-30.0\"/>", "<PARAM id=\"b3_style\" value=\"3.0\"/>" })
        EXPECT_NE (text.find (exact), std::string::npos) << exact;
}

TEST (StateSave, PresetPropertiesComeBeforeTheChildren)
{
    QuorProcessor processor;
    processor.parameterStore.state.setProperty (presetIndex, 4, nullptr);
    // The ampersand and quotes must come out as XML entities inside the attribute.
    processor.parameterStore.state.setProperty (presetName, "Warm & \"Wide\"", nullptr);

    const auto text = textOf (save (processor));
    // presetIndex comes first, then presetName, and both precede the first child.
    EXPECT_EQ (text.rfind (xmlHeader + "<QuorState presetIndex=\"4\" presetName=\"Warm &amp; &quot;Wide&quot;\"><PARAM ",
                           0),
               0u)
        << text.substr (0, 120);
}

TEST (StateSave, ASavedBlockRestoresIntoAFreshInstance)
{
    QuorProcessor source;
    changeEveryParameter (source, 0.61f);
    source.parameterStore.state.setProperty (presetIndex, 12, nullptr);
    source.parameterStore.state.setProperty (presetName, "Crunch Bus", nullptr);
    const auto block = save (source);

    QuorProcessor restored;
    // Guards the test, since a restore into an instance that already matched the source would
    // prove nothing.
    ASSERT_NE (plainValues (restored), plainValues (source));
    restore (restored, block);

    // Logarithmic values may drift by a few units in the last place, so they go through
    // expectSameValues, while the displayed texts must still match exactly.
    expectSameValues (plainValues (restored), plainValues (source));
    EXPECT_EQ (valueTexts (restored), valueTexts (source));
    EXPECT_EQ ((int) restored.parameterStore.state.getProperty (presetIndex), 12);
    EXPECT_EQ (restored.parameterStore.state.getProperty (presetName).toString(), "Crunch Bus");
}

TEST (StateSave, ALoadedFactoryPresetIsRecordedAndComesBack)
{
    constexpr int presetToLoad = 3;
    // Read up front so the recorded name can be compared with the factory table.
    const auto name = getFactoryPresets()[(size_t) presetToLoad].name.toStdString();

    QuorProcessor source;
    source.loadPreset (presetToLoad);
    const auto block = save (source);

    // Loading a factory preset records its index and name on the root.
    EXPECT_EQ (textOf (block).rfind (xmlHeader + "<QuorState presetIndex=\"3\" presetName=\"", 0), 0u);

    QuorProcessor restored;
    restore (restored, block);
    // The index comes back through the processor's own accessor, not only as a tree property.
    EXPECT_EQ (restored.getCurrentPresetIndex(), presetToLoad);
    EXPECT_EQ (restored.parameterStore.state.getProperty (presetName).toString().toStdString(), name);
    expectSameValues (plainValues (restored), plainValues (source));
}

TEST_F (StateRestore, MalformedBlocksAreIgnored)
{
    // One valid block that sets mix to 12.5; each case below damages a copy of it or builds a bad
    // block from scratch.
    const auto valid = makeBlock (mixBlockText());
    // Copies the valid block and overwrites one byte, e.g. index 0 or 3 of the magic.
    const auto withByte = [&valid] (size_t index, uint8_t value)
    {
        auto copy = valid;
        copy[index] = value;
        return copy;
    };

    // 200 nested elements after a valid mix child: the whole block must be refused even though its
    // parameter child comes first.
    std::string deep = "<QuorState><PARAM id=\"mix\" value=\"12.5\"/>";

    for (int i = 0; i < 200; ++i)
        deep += "<a>";

    for (int i = 0; i < 200; ++i)
        deep += "</a>";

    deep += "</QuorState>";

    // A length 14 short cuts the final "/>" and the root end tag, leaving the XML unclosed.
    // Lengths with the top bit set are refused, and the root name must match in full, as
    // QuorStateX shows.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases {
        { "wrong first byte", withByte (0, 'W') },
        { "wrong last magic byte", withByte (3, '?') },
        { "length 0", makeBlock (mixBlockText(), 0) },
        { "length with the top bit set", makeBlock (mixBlockText(), 0x80000000u | (uint32_t) mixBlockText().size()) },
        { "length -1", makeBlock (mixBlockText(), 0xffffffffu) },
        { "length that cuts the text", makeBlock (mixBlockText(), (uint32_t) mixBlockText().size() - 14) },
        { "unclosed root", makeBlock (xmlHeader + "<QuorState><PARAM id=\"mix\" value=\"12.5\"/>") },
        { "not XML", makeBlock ("mix=12.5") },
        { "empty text", makeBlock ("") },
        { "another plug-in's root", makeBlock (xmlHeader + "<OtherState><PARAM id=\"mix\" value=\"12.5\"/></OtherState>") },
        { "a root that only starts like ours",
          makeBlock (xmlHeader + "<QuorStateX><PARAM id=\"mix\" value=\"12.5\"/></QuorStateX>") },
        { "text that is not UTF-8", makeBlock (stateText ("<PARAM id=\"mix\" value=\"12.5\"/><x a=\"\xF0\"/>")) },
        { "a cut multi-byte character at the end", makeBlock (mixBlockText() + "\xE2\x82") },
        { "nesting far deeper than a state", makeBlock (deep) },
    };

    // Every prefix of the valid block, from no bytes up to exactly the header, none of which
    // reaches the text.
    for (size_t size = 0; size <= headerSize; ++size)
        cases.emplace_back ("the first " + std::to_string (size) + " bytes",
                            std::vector<uint8_t> (valid.begin(), valid.begin() + (long) size));

    for (const auto& [name, block] : cases)
    {
        // Every case runs on the same fixture, so one wrongly accepted case would also fail each
        // later comparison.
        restore (processor, block);
        expectNothingChanged (name);
    }

    // Direct calls with no data or a negative size must be ignored as well.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (valid.data(), -5);
    expectNothingChanged ("no data");

    // Control case: the undamaged block does reach mix, so the refusals above came from the
    // damage.
    restore (processor, valid);
    EXPECT_EQ (plainValue (processor, "mix"), 12.5f) << "the unbroken block is accepted";
}

TEST_F (StateRestore, LowerCaseRootIsAcceptedAndKept)
{
    // A lower-case root is read like the regular one, and its name becomes the state tree's type.
    restore (processor, makeBlock (xmlHeader + "<quorstate><PARAM id=\"mix\" value=\"12.5\"/></quorstate>"));
    EXPECT_EQ (plainValue (processor, "mix"), 12.5f);
    EXPECT_EQ (processor.parameterStore.state.getType().toString(), "quorstate");

    // A later save writes the lower-case root back unchanged.
    const auto text = textOf (save (processor));
    EXPECT_EQ (text.rfind (xmlHeader + "<quorstate><PARAM id=\"mix\"", 0), 0u);
    EXPECT_EQ (text.substr (text.size() - 12), "</quorstate>");

    // A regular root is still read after the tree took the lower-case type.
    restore (processor, makeBlock (stateText ("<PARAM id=\"mix\" value=\"40\"/>")));
    EXPECT_EQ (plainValue (processor, "mix"), 40.0f);
}

TEST_F (StateRestore, LengthFieldsThatMissTheTextButLeaveItReadable)
{
    // The length field misses the text, but the XML still parses in full, so these blocks are
    // read. The last case stops one byte past the text, cutting only the trailing blanks and line
    // break.
    const std::pair<std::string, std::vector<uint8_t>> cases[] {
        { "overstated by 1000", makeBlock (mixBlockText(), (uint32_t) mixBlockText().size() + 1000) },
        { "largest positive", makeBlock (mixBlockText(), 0x7fffffffu) },
        { "understated but cutting only trailing blanks", makeBlock (mixBlockText() + "    \n  ",
                                                                    (uint32_t) mixBlockText().size() + 1) },
    };

    for (const auto& [name, block] : cases)
    {
        // Mix is set to normalised 0 first, so each case must write 12.5 itself rather than
        // inherit it from the previous case.
        processor.parameterStore.getParameter ("mix")->setValueNotifyingHost (0.0f);
        restore (processor, block);
        EXPECT_EQ (plainValue (processor, "mix"), 12.5f) << name;
    }
}

TEST_F (StateRestore, TheLaterOfTwoChildrenWithOneIdWins)
{
    // Two children share the id mix, and the parameter ends at 60, from the later one.
    restore (processor, makeBlock (stateText ("<PARAM id=\"mix\" value=\"30\"/><PARAM id=\"mix\" value=\"60\"/>")));
    EXPECT_EQ (plainValue (processor, "mix"), 60.0f);

    const auto tree = processor.parameterStore.copyState();
    std::vector<juce::String> mixValues;

    // Both duplicates stay in the tree; the first keeps its text as read, while the second is
    // compared only as a number.
    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == "mix")
            mixValues.push_back (child.getProperty ("value").toString());

    ASSERT_EQ (mixValues.size(), 2u);
    EXPECT_EQ (mixValues[0], "30");
    EXPECT_EQ (mixValues[1].getFloatValue(), 60.0f);

    // A later child without a value wins too, and returns the parameter to its default.
    restore (processor, makeBlock (stateText ("<PARAM id=\"mix\" value=\"30\"/><PARAM id=\"mix\"/>")));
    // Mix's default is 100, so a value-less later child overrides the 30 before it.
    EXPECT_EQ (plainValue (processor, "mix"), 100.0f);
}

TEST_F (StateRestore, AChildWithoutValueReturnsItsParameterToDefaultAndTheRestStay)
{
    // Exactly the three named parameters go back to their defaults, e.g. inGain to 0, and every
    // other keeps its set-up value.
    restore (processor, makeBlock (stateText ("<PARAM id=\"inGain\"/><PARAM id=\"xover2\"/><PARAM id=\"b4_style\"/>")));

    const auto values = plainValues (processor);

    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto& expected = ExpectedLayout::parameters[i];
        SCOPED_TRACE (expected.id);
        const auto named = std::string (expected.id) == "inGain" || std::string (expected.id) == "xover2"
                           || std::string (expected.id) == "b4_style";
        EXPECT_EQ (values[i], named ? defaultValue (processor, expected.id) : valuesBefore[i]);
    }

    // The block carries no preset record, so the restore also drops the one SetUp put there.
    EXPECT_FALSE (processor.parameterStore.state.hasProperty (presetIndex));
}

TEST (StateRestoreValues, ANextSaveWritesAValueForEveryParameterAfterAChildWithoutValue)
{
    // inGain stays at its default throughout, so nothing but the restore itself can give its child a value.
    QuorProcessor processor;
    processor.parameterStore.copyState();
    // Neither child has a value, so inGain and xover2 take their defaults.
    restore (processor, makeBlock (stateText ("<PARAM id=\"inGain\"/><PARAM id=\"xover2\"/>")));

    const auto tree = processor.parameterStore.copyState();
    ASSERT_EQ (tree.getNumChildren(), 77);

    // Every child, the two that arrived without a value included, carries a value attribute after
    // the restore.
    for (const auto& child : tree)
        EXPECT_TRUE (child.hasProperty ("value")) << child.getProperty ("id").toString();

    // inGain's child holds its default, 0.
    EXPECT_EQ (tree.getChildWithProperty ("id", "inGain").getProperty ("value").toString().getFloatValue(), 0.0f);
}

TEST_F (StateRestore, AnEmptyRootChangesNoParameterAndDropsThePresetRecord)
{
    // Both the self-closing form and the open-and-closed form of an empty root.
    for (const auto* root : { "<QuorState/>", "<QuorState></QuorState>" })
    {
        restore (processor, makeBlock (xmlHeader + root));

        EXPECT_EQ (plainValues (processor), valuesBefore) << root;
        // The preset record goes with the empty root, and the processor then reports -1 for its
        // preset.
        EXPECT_FALSE (processor.parameterStore.state.hasProperty (presetIndex));
        EXPECT_FALSE (processor.parameterStore.state.hasProperty (presetName));
        EXPECT_EQ (processor.getCurrentPresetIndex(), -1);

        // Every parameter got its child back, with its current value, in layout order.
        const auto tree = processor.parameterStore.copyState();
        ASSERT_EQ (tree.getNumChildren(), 77) << root;

        // Here the children come in layout order, unlike the id order a fresh instance writes.
        for (int i = 0; i < tree.getNumChildren(); ++i)
        {
            const auto child = tree.getChild (i);
            EXPECT_TRUE (child.hasType ("PARAM"));
            EXPECT_EQ (child.getProperty ("id").toString(), ExpectedLayout::parameters[(size_t) i].id);
            EXPECT_EQ ((float) child.getProperty ("value"), valuesBefore[(size_t) i]);
        }
    }

    // A new instance restored from the result ends up where this one is.
    QuorProcessor other;
    // Round trip through a save; logarithmic values may drift, so expectSameValues compares them.
    restore (other, save (processor));
    expectSameValues (plainValues (other), valuesBefore);
}

TEST_F (StateRestore, UnknownChildrenAndAttributesStayAndAreWrittenAgain)
{
    // A root attribute, a PARAM with an unknown id and a foreign element with its own child, all
    // placed before the real mix child.
    restore (processor, makeBlock (xmlHeader + "<QuorState custom=\"kept\"><PARAM id=\"nonsense\" value=\"3\"/>"
                                               "<Extra note=\"also kept\"><Inner/></Extra>"
                                               "<PARAM id=\"mix\" value=\"20\"/></QuorState>"));
    EXPECT_EQ (plainValue (processor, "mix"), 20.0f);

    // The save writes each of them back in the block's order, ahead of mix.
    const auto text = textOf (save (processor));
    EXPECT_EQ (text.rfind (xmlHeader + "<QuorState custom=\"kept\"><PARAM id=\"nonsense\" value=\"3\"/>"
                                       "<Extra note=\"also kept\"><Inner/></Extra><PARAM id=\"mix\" value=\"20\"/>",
                           0),
               0u)
        << text.substr (0, 200);
}

TEST_F (StateRestore, NonFiniteValuesActLikeMissingOnes)
{
    // Spellings of not-a-number and infinity, plus 1e39, which is beyond the float range.
    for (const auto* value : { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e39", "-1e39" })
    {
        // Moves every parameter again so that a default left by the previous spelling cannot hide
        // a failure.
        changeEveryParameter (processor, 0.3f);
        // The third child is of type Other, yet the check below expects b1_drive to be reset by it
        // too.
        const auto text = std::string ("<PARAM id=\"mix\" value=\"") + value + "\"/><PARAM id=\"xover1\" value=\""
                          + value + "\"/><Other id=\"b1_drive\" value=\"" + value + "\"/>";
        restore (processor, makeBlock (stateText (text)));

        for (const auto* id : { "mix", "xover1", "b1_drive" })
            EXPECT_EQ (plainValue (processor, id), defaultValue (processor, id)) << id << " from " << value;
    }
}

TEST_F (StateRestore, ChildrenThatNameNoParameterKeepValuesThatAreNotNumbers)
{
    // Only a value that would reach a parameter is dropped; a foreign child is written again as the block had it.
    const std::string foreign = "<PARAM id=\"nonsense\" value=\"nan\"/><Extra value=\"inf\"/><PARAM value=\"-inf\"/>"
                                "<Note id=\"MIX\" value=\"information\"/>";
    restore (processor, makeBlock (stateText (foreign + "<PARAM id=\"mix\" value=\"20\"/>")));
    EXPECT_EQ (plainValue (processor, "mix"), 20.0f);

    const auto text = textOf (save (processor));
    // The save must reproduce the foreign children character for character, nan, inf and -inf
    // included, before mix.
    EXPECT_EQ (text.rfind (xmlHeader + "<QuorState>" + foreign + "<PARAM id=\"mix\" value=\"20\"/>", 0), 0u)
        << text.substr (0, 200);
}

TEST_F (StateRestore, ValuesAreMadeLegalByTheirParameter)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };

    // inGain clamps to plus or minus 24 and keeps two decimals (1.234 gives 1.23). numBands rounds
    // and floors at 0, and b1_solo rounds to off or on. xover1 clamps at 20 but keeps 437.5, and
    // mod3_target stops at 22. Text that is no number reads as 0 and then clamps, so lfo1_rate
    // lands on 0.02 and mix on 0, not its default of 100.
    const Case cases[] {
        { "inGain", "99", 24.0f },       { "inGain", "-1000", -24.0f }, { "inGain", "1.234", 1.23f },
        { "numBands", "2.7", 3.0f },     { "numBands", "-4", 0.0f },    { "b1_solo", "0.7", 1.0f },
        { "b1_solo", "0.2", 0.0f },      { "xover1", "5", 20.0f },      { "xover1", "437.5", 437.5f },
        { "lfo1_rate", "abc", 0.02f },   { "mix", "", 0.0f },           { "mod3_target", "22", 22.0f },
        { "mod3_target", "40", 22.0f },
    };

    for (const auto& c : cases)
    {
        restore (processor, makeBlock (stateText (std::string ("<PARAM id=\"") + c.id + "\" value=\"" + c.text + "\"/>")));
        // Relative plus absolute tolerance, so an expected 0 still has a margin.
        EXPECT_NEAR (plainValue (processor, c.id), c.expected, std::abs (c.expected) * 1.0e-5f + 1.0e-5f)
            << c.id << " from \"" << c.text << "\"";
    }
}

TEST_F (StateRestore, ModestNestingOfForeignChildrenIsAccepted)
{
    // Twelve levels, each with a single-quoted attribute and a > inside a double-quoted value.
    std::string nested;

    for (int i = 0; i < 12; ++i)
        nested += "<level n='" + std::to_string (i) + "' note=\"a > b\">";

    // A comment and a CDATA section whose tag-like text must not count as further nesting.
    nested += "<!-- <x><x><x> --><![CDATA[<y><y>]]>";

    for (int i = 0; i < 12; ++i)
        nested += "</level>";

    restore (processor, makeBlock (stateText (nested + "<PARAM id=\"mix\" value=\"12.5\"/>")));
    // The mix child after the nested elements is still applied.
    EXPECT_EQ (plainValue (processor, "mix"), 12.5f);
}
