#pragma once

// Whether the text of a state block can be handed to the framework's XML reader without harm. The reader can
// step past the end of a cut multi-byte character, and it recurses once per nesting level, so text that is
// not valid UTF-8 or is nested far deeper than a state ever is gets refused before it is parsed. Only the
// bytes the framework would read count: up to the length field, the end of the data, or a 0 byte.
bool isStateTextSafeToParse (const void* data, int sizeInBytes);
