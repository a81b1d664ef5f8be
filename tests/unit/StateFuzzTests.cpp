/*
 * Fuzzes state restore on a QuorProcessor. A fixed-seed BlockMaker builds blocks from saved
 * states, random bytes and hand-written XML, damages many of them, and feeds each to
 * setStateInformation on a single target. For every block, expectRestore works out from the bytes
 * alone whether the restore is accepted and what each parameter should then hold. The test
 * compares plain values, plus the root tag for accepted blocks and the whole state tree for
 * refused ones. The target's values are reshuffled every blocksBetweenNewTargets blocks.
 */
#include "StateBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace StateBlocks;

namespace
{
// A fixed seed generates the same blocks on every run, so a failure reported with its block index
// can be reproduced.
constexpr std::mt19937::result_type fuzzSeed = 20261217;
constexpr int numBlocks = 6000;
// Moving the target's values this often keeps them away from defaults, so a wrongly applied
// default shows up as a change.
constexpr int blocksBetweenNewTargets = 40;

// Deep trees are generated either well inside or far beyond what a restore accepts, never near the edge.
constexpr int shallowNestingMax = 12;
// Tree depth is the nesting plus two for the root and inner PARAM, so generated depths are at most
// 14 or at least 102, far on either side of 50.
constexpr int deepNestingMin = 100;
constexpr int refusedNestingAbove = 50;

const char* const foreignIDs[] { "nonsense", "b5_drive", "MIX", "", "xover0", "mod9_amount" };
const char* const oddValues[] { "nan", "inf", "-inf", "1e39", "-1e39", "abc", "", " 5", "3e1", "-0", "1.5k" };
const char* const rootTags[] { "QuorState", "quorstate", "QUORSTATE", "QuorStat", "QuorStateX", "Other", "PARAM" };

// What a restore must leave behind, worked out from the block alone: either the parameters it names,
// each made legal by its parameter, or everything exactly as it was.
struct Expectation
{
    // False means the target must end up exactly as before, tree included.
    bool accepted = false;
    // The root tag as written, since a case-insensitive match accepts variants such as quorstate.
    juce::String rootTag;
    std::vector<float> values;
};

int treeDepth (const juce::XmlElement& element)
{
    // Counts element levels and skips text nodes; a lone root has depth 1.
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, treeDepth (*child));

    return deepest + 1;
}

// The store normalises the value, the parameter keeps it as a plain value, and the store reads it back.
float setThroughParameter (const juce::RangedAudioParameter& parameter, float plain)
{
    // The value goes through the parameter's range twice, as store and parameter each convert it,
    // so the expectation includes the range's clamping and snapping.
    const auto kept = parameter.convertFrom0to1 (parameter.convertTo0to1 (plain));
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (kept));
}

Expectation expectRestore (const std::vector<uint8_t>& block, const std::vector<float>& current,
                           const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    Expectation expectation { false, {}, current };

    // Refused if the block is no longer than the 8-byte header or the magic differs.
    if (block.size() <= headerSize || std::string (block.begin(), block.begin() + 4) != "VC2!")
        return expectation;

    // The length is read little-endian and taken as signed, so values of 2^31 and above are
    // negative and refused along with 0.
    const auto length = (int32_t) ((uint32_t) block[4] | (uint32_t) block[5] << 8 | (uint32_t) block[6] << 16
                                   | (uint32_t) block[7] << 24);

    if (length <= 0)
        return expectation;

    const auto* text = reinterpret_cast<const char*> (block.data()) + headerSize;
    // The text ends at the smaller of the stated length and the bytes present, then at the first 0
    // byte; a length of 5000 on a 300-byte block gives 292 bytes.
    const auto available = std::min ((int) (block.size() - headerSize), length);
    const auto textLength = (int) (std::find (text, text + available, '\0') - text);

    if (! juce::CharPointer_UTF8::isValidString (text, textLength))
        return expectation;

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, textLength));

    // The root tag is compared case-insensitively; deeper than 50 levels is refused.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("QuorState") || treeDepth (*xml) > refusedNestingAbove)
        return expectation;

    expectation.accepted = true;
    expectation.rootTag = xml->getTagName();

    for (auto* parameter : parameters)
    {
        const auto& ranged = dynamic_cast<const juce::RangedAudioParameter&> (*parameter);
        const auto defaultValue = ranged.convertFrom0to1 (ranged.getDefaultValue());
        // Values start from the current ones, so parameters the block does not name keep them.
        auto& value = expectation.values[(size_t) parameter->getParameterIndex()];

        // Only direct children are checked, by id alone and whatever their tag, so a PARAM inside
        // Extra is ignored and, among duplicates, the last one wins.
        for (auto* child : xml->getChildIterator())
        {
            if (child->isTextElement() || child->getStringAttribute ("id") != ranged.paramID)
                continue;

            // A missing value attribute restores the default, and so does one that reads as
            // non-finite.
            auto plain = child->hasAttribute ("value") ? (float) child->getStringAttribute ("value").getDoubleValue()
                                                       : defaultValue;

            if (! std::isfinite (plain))
                plain = defaultValue;

            // A value equal to the current one is left alone and skips the round trip.
            if (plain != value)
                value = setThroughParameter (ranged, plain);
        }
    }

    return expectation;
}

class BlockMaker
{
public:
    BlockMaker (std::mt19937& randomToUse, const std::vector<std::vector<uint8_t>>& savedBlocksToUse,
                const juce::StringArray& parameterIDs)
        : random (randomToUse), savedBlocks (savedBlocksToUse), ids (parameterIDs)
    {
    }

    std::pair<const char*, std::vector<uint8_t>> next()
    {
        // Eight strategies with equal odds; the returned label goes into failure messages.
        switch (below (8))
        {
            case 0: return { "random bytes", randomBytes() };
            case 1: return { "cut saved block", cut (savedBlock()) };
            // Flips start at byte 4, so the magic survives and the damage lands in the length and
            // text.
            case 2: return { "bit-flipped saved block", flipBits (savedBlock(), headerSize / 2) };
            case 3: return { "saved block with another length", withLength (savedBlock()) };
            case 4: return { "written XML", makeBlock (xmlText()) };
            case 5: return { "written XML, cut or flipped", below (2) == 0 ? cut (makeBlock (xmlText()))
                                                                            : flipBits (makeBlock (xmlText()), 0) };
            case 6: return { "written XML with another length", withLength (makeBlock (xmlText())) };
            default: return { "nested XML", makeBlock (nestedText()) };
        }
    }

private:
    int below (int limit) { return std::uniform_int_distribution<int> (0, limit - 1) (random); }
    bool chance (int percent) { return below (100) < percent; }

    std::vector<uint8_t> savedBlock() { return savedBlocks[(size_t) below ((int) savedBlocks.size())]; }

    std::vector<uint8_t> randomBytes()
    {
        std::vector<uint8_t> bytes;

        // Half the random blocks start with the magic, so they get past the first check.
        if (chance (50))
            bytes = { 'V', 'C', '2', '!' };

        // Between 0 and 95 random bytes.
        for (int n = below (96); --n >= 0;)
            bytes.push_back ((uint8_t) below (256));

        return bytes;
    }

    std::vector<uint8_t> cut (std::vector<uint8_t> block)
    {
        // Keeps any prefix, from empty to the whole block.
        block.resize ((size_t) below ((int) block.size() + 1));
        return block;
    }

    // Flips one to eight bits, none of them before the given offset.
    std::vector<uint8_t> flipBits (std::vector<uint8_t> block, size_t firstByte)
    {
        if (block.size() <= firstByte)
            return block;

        for (int n = 1 + below (8); --n >= 0;)
            block[firstByte + (size_t) below ((int) (block.size() - firstByte))] ^= (uint8_t) (1 << below (8));

        return block;
    }

    std::vector<uint8_t> withLength (std::vector<uint8_t> block)
    {
        // Block size minus the 8-byte header and the final 0 byte.
        const auto textSize = (int64_t) block.size() - 9;
        // Zero, -1, the 32-bit extremes, 1 to 20 short of the text, 1 to 5000 past it, or any
        // 32-bit value; the cast keeps the bit pattern, so -1 becomes all ones.
        const int64_t choices[] { 0, -1, INT32_MIN, INT32_MAX, textSize - 1 - below (20), textSize + 1 + below (5000),
                                  (int64_t) std::uniform_int_distribution<uint32_t>() (random) };
        const auto length = (uint32_t) choices[below (7)];

        for (int i = 0; i < 4; ++i)
            block[4 + (size_t) i] = (uint8_t) (length >> (8 * i));

        return block;
    }

    std::string number()
    {
        if (chance (15))
            return oddValues[below ((int) std::size (oddValues))];

        const auto value = std::uniform_real_distribution<double> (-150.0, 21000.0) (random);
        // Dividing by a power of ten from 0.01 to 100, and by a further 10000 in 30% of cases,
        // spreads values over many magnitudes; the second String argument gives 0 to 6 decimal
        // places.
        const auto scale = std::pow (10.0, below (5) - 2);
        return juce::String (value / scale * (chance (30) ? 0.0001 : 1.0), below (7)).toStdString();
    }

    std::string parameterChild (const char* type)
    {
        std::string child = std::string ("<") + type;

        // 5% of children have no id and so match no parameter.
        if (! chance (5))
        {
            const auto id = chance (85) ? ids[below (ids.size())].toStdString()
                                        : std::string (foreignIDs[below ((int) std::size (foreignIDs))]);
            child += " id=\"" + id + "\"";
        }

        if (! chance (15))
            child += " value=\"" + number() + "\"";

        // 10% use an explicit closing tag instead of self-closing.
        return child + (chance (10) ? "></" + std::string (type) + ">" : "/>");
    }

    std::string xmlText()
    {
        std::string children;

        for (int n = below (14); --n >= 0;)
        {
            // Out of 20: 14 PARAM, 2 with tag Other, 1 PARAM wrapped in Extra, 1 inside a comment,
            // 1 loose text and 1 CDATA section.
            const auto kind = below (20);

            if (kind < 14)
                children += parameterChild ("PARAM");
            else if (kind < 16)
                children += parameterChild ("Other");
            else if (kind < 17)
                children += "<Extra note=\"a > b\">" + parameterChild ("PARAM") + "</Extra>";
            else if (kind < 18)
                children += "<!-- " + parameterChild ("PARAM") + " -->";
            else if (kind < 19)
                children += "loose text";
            else
                children += "<![CDATA[<PARAM id=\"mix\" value=\"1\"/>]]>";
        }

        const std::string tag = rootTags[below ((int) std::size (rootTags))];
        const auto header = chance (80) ? std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ") : std::string();
        const auto attributes = chance (30) ? std::string (" presetIndex=\"3\" presetName=\"Fuzz\"") : std::string();

        if (children.empty() && chance (50))
            return header + "<" + tag + attributes + "/>";

        return header + "<" + tag + attributes + ">" + children + "</" + tag + ">";
    }

    std::string nestedText()
    {
        // Half the trees nest 1 to 12 levels, half 100 to 399.
        const auto depth = chance (50) ? 1 + below (shallowNestingMax) : deepNestingMin + below (300);
        // Of the three PARAMs, only the outer two are direct children of the root.
        std::string text = "<QuorState>" + parameterChild ("PARAM");

        for (int i = 0; i < depth; ++i)
            text += "<level>";

        text += parameterChild ("PARAM");

        for (int i = 0; i < depth; ++i)
            text += "</level>";

        return text + parameterChild ("PARAM") + "</QuorState>";
    }

    std::mt19937& random;
    const std::vector<std::vector<uint8_t>>& savedBlocks;
    const juce::StringArray& ids;
};

std::string printable (const std::vector<uint8_t>& block)
{
    std::string text;

    // Non-printable bytes are written as hex escapes so a failing block can be read in the log.
    for (auto byte : block)
        text += (byte >= 32 && byte < 127) ? std::string (1, (char) byte) : "\\x" + juce::String::toHexString (byte).toStdString();

    return text;
}
} // namespace

TEST (StateFuzz, EveryBlockIsEitherRestoredExactlyOrChangesNothing)
{
    std::mt19937 random (fuzzSeed);
    std::uniform_real_distribution<float> seeds (0.0f, 1.0f);

    std::vector<std::vector<uint8_t>> savedBlocks;
    juce::StringArray ids;

    // Six saved states with differing values; the odd ones also carry a presetIndex property.
    for (int i = 0; i < 6; ++i)
    {
        QuorProcessor source;
        changeEveryParameter (source, seeds (random));

        if (i % 2 == 1)
            source.parameterStore.state.setProperty ("presetIndex", i, nullptr);

        savedBlocks.push_back (save (source));
    }

    QuorProcessor target;

    // Ids in parameter order, for BlockMaker to draw from.
    for (auto* parameter : target.getParameters())
        ids.add (dynamic_cast<juce::RangedAudioParameter&> (*parameter).paramID);

    BlockMaker maker (random, savedBlocks, ids);
    int accepted = 0;

    for (int i = 0; i < numBlocks; ++i)
    {
        if (i % blocksBetweenNewTargets == 0)
            changeEveryParameter (target, seeds (random));

        const auto [strategy, block] = maker.next();
        const auto before = plainValues (target);
        const auto treeBefore = treeText (target);
        // Computed before the restore, from the current values.
        const auto expected = expectRestore (block, before, target.getParameters());

        restore (target, block);

        const auto context = "block " + std::to_string (i) + " (" + strategy + "): " + printable (block);
        ASSERT_EQ (plainValues (target), expected.values) << context;

        if (expected.accepted)
        {
            ++accepted;
            // An accepted block replaces the state tree, which keeps its root tag exactly as
            // written.
            ASSERT_EQ (target.parameterStore.state.getType().toString(), expected.rootTag) << context;
        }
        else
        {
            // A refused block must leave the whole tree untouched, not only the values.
            ASSERT_EQ (treeText (target), treeBefore) << context;
        }
    }

    // Both outcomes must have been exercised often for the run to mean anything.
    EXPECT_GT (accepted, numBlocks / 10);
    // Between 600 and 5400 of the 6000 blocks must be accepted.
    EXPECT_LT (accepted, numBlocks - numBlocks / 10);
}
