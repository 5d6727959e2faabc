package org.example.ninecheck;

import java.util.List;

/**
 * All that may be told about a text as the {@code checkdigit} program's argument, as {@link
 * NineCheck#explain(CharSequence)} gives it.
 *
 * @param result what {@link NineCheck#decide(CharSequence)} gives
 * @param reason why it is malformed; {@link Reason#NONE} for a well-formed text
 * @param length the length in bytes of the text without its spaces at either end
 * @param position for {@link Reason#NOT_INTEGER_TEXT}, where reading the trimmed text stopped,
 *     from 1; 0 otherwise
 * @param expected for a well-formed text, exactly the digits its first eight characters are
 *     accepted with, in increasing order: none, one, or two inside the block 900000005 to
 *     905180008, unmodifiable
 * @param sentence the library's sentence of it, what a person is told
 * @param json the library's JSON object of it, the one every surface gives
 */
public record Explanation(
    Result result,
    Reason reason,
    long length,
    int position,
    List<Integer> expected,
    String sentence,
    String json) {}
