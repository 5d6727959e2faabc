//! The layouts of the C interface's structs, written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do not edit.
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
