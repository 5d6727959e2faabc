//! The constants and the layouts of the C interface's structs, written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do not edit.
//! `ffi`'s structs are held to them.

// Every struct's, of which the crate reads those it calls for.
#![allow(dead_code)]

pub const EXPLANATION_SIZE: usize = 40;
pub const EXPLANATION_RESULT: usize = 4;
pub const EXPLANATION_REASON: usize = 8;
pub const EXPLANATION_POSITION: usize = 12;
pub const EXPLANATION_LENGTH: usize = 16;
pub const EXPLANATION_EXPECTED_COUNT: usize = 24;
pub const EXPLANATION_EXPECTED: usize = 28;
pub const VALIDATION_SIZE: usize = 440;
pub const VALIDATION_RESULT: usize = 4;
pub const VALIDATION_REASON: usize = 8;
pub const VALIDATION_SENTENCE_LENGTH: usize = 12;
pub const VALIDATION_START: usize = 16;
pub const VALIDATION_LENGTH: usize = 24;
pub const VALIDATION_JSON_LENGTH: usize = 32;
pub const VALIDATION_JSON: usize = 40;
pub const VALIDATION_SENTENCE: usize = 296;
pub const VALIDATION_POSITION: usize = 424;
pub const VALIDATION_EXPECTED_COUNT: usize = 428;
pub const VALIDATION_EXPECTED: usize = 432;
pub const COMPLETION_SIZE: usize = 40;
pub const COMPLETION_DIGIT: usize = 4;
pub const COMPLETION_REASON: usize = 8;
pub const COMPLETION_POSITION: usize = 12;
pub const COMPLETION_LENGTH: usize = 16;
pub const COMPLETION_NUMBER: usize = 24;
/// The characters of a number, which a completion holds.
pub const NUMBER_LENGTH: usize = 9;
/// The characters of a head.
pub const HEAD_LENGTH: usize = 8;
/// The room for the library's JSON object of an explanation, its NUL included.
pub const JSON_CAPACITY: usize = 256;
/// The room for the library's sentence, its NUL included.
pub const SENTENCE_CAPACITY: usize = 128;
/// The bytes of the longest test number.
pub const LONGEST_TEST_NUMBER: usize = 12;
/// The code of a valid number.
pub const VALID: i32 = 0;
/// The code of an invalid number.
pub const INVALID: i32 = 1;
/// The code of a text that is no number.
pub const MALFORMED: i32 = 2;
/// The reason of a well-formed number.
pub const REASON_NONE: i32 = 0;
/// The reason of a text of spaces alone.
pub const REASON_EMPTY: i32 = 1;
/// The reason of a text of another length.
pub const REASON_LENGTH: i32 = 2;
/// The reason of a text that is no integer text.
pub const REASON_NOT_INTEGER_TEXT: i32 = 3;
