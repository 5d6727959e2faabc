//! The calls of `<checkdigit/checkdigit.h>` that the crate makes, and its
//! structs, held to the layouts the header's compiler gives them.
use std::mem::{offset_of, size_of};
use std::os::raw::{c_char, c_int};

use crate::layout;

pub use crate::layout::{JSON_CAPACITY, LONGEST_TEST_NUMBER, NUMBER_LENGTH, SENTENCE_CAPACITY};

#[repr(C)]
pub struct Validation {
    pub size: u32,
    pub result: i32,
    pub reason: i32,
    pub sentence_length: u32,
    pub start: u64,
    pub length: u64,
    pub json_length: u64,
    pub json: [c_char; JSON_CAPACITY],
    pub sentence: [c_char; SENTENCE_CAPACITY],
    pub position: i32,
    pub expected_count: u32,
    pub expected: [i32; 2],
}

#[repr(C)]
pub struct Completion {
    pub size: u32,
    pub digit: i32,
    pub reason: i32,
    pub position: i32,
    pub length: u64,
    pub number: [c_char; NUMBER_LENGTH],
}

// The layouts of the header, field by field.
const _: () = {
    assert!(size_of::<Validation>() == layout::VALIDATION_SIZE);
    assert!(offset_of!(Validation, result) == layout::VALIDATION_RESULT);
    assert!(offset_of!(Validation, reason) == layout::VALIDATION_REASON);
    assert!(offset_of!(Validation, sentence_length) == layout::VALIDATION_SENTENCE_LENGTH);
    assert!(offset_of!(Validation, start) == layout::VALIDATION_START);
    assert!(offset_of!(Validation, length) == layout::VALIDATION_LENGTH);
    assert!(offset_of!(Validation, json_length) == layout::VALIDATION_JSON_LENGTH);
    assert!(offset_of!(Validation, json) == layout::VALIDATION_JSON);
    assert!(offset_of!(Validation, sentence) == layout::VALIDATION_SENTENCE);
    assert!(offset_of!(Validation, position) == layout::VALIDATION_POSITION);
    assert!(offset_of!(Validation, expected_count) == layout::VALIDATION_EXPECTED_COUNT);
    assert!(offset_of!(Validation, expected) == layout::VALIDATION_EXPECTED);
    assert!(size_of::<Completion>() == layout::COMPLETION_SIZE);
    assert!(offset_of!(Completion, digit) == layout::COMPLETION_DIGIT);
    assert!(offset_of!(Completion, reason) == layout::COMPLETION_REASON);
    assert!(offset_of!(Completion, position) == layout::COMPLETION_POSITION);
    assert!(offset_of!(Completion, length) == layout::COMPLETION_LENGTH);
    assert!(offset_of!(Completion, number) == layout::COMPLETION_NUMBER);
};

extern "C" {
    pub fn checkdigit_version() -> *const c_char;
    pub fn checkdigit_result_name(result: i32) -> *const c_char;
    pub fn checkdigit_reason_name(reason: i32) -> *const c_char;
    pub fn checkdigit_decide(text: *const c_char, length: usize) -> i32;
    pub fn checkdigit_decide_pointers(
        texts: *const *const c_char,
        lengths: *const usize,
        count: usize,
        codes: *mut i8,
    );
    pub fn checkdigit_validate(
        text: *const c_char,
        length: usize,
        validation: *mut Validation,
    ) -> c_int;
    pub fn checkdigit_complete(
        head: *const c_char,
        length: usize,
        completion: *mut Completion,
    ) -> c_int;
    pub fn checkdigit_completion_sentence(
        head: *const c_char,
        length: usize,
        buffer: *mut c_char,
        capacity: usize,
    ) -> usize;
    pub fn checkdigit_compact(text: *const c_char, length: usize, start: *mut usize) -> usize;
    pub fn checkdigit_generate(
        kind: i32,
        seed: u64,
        index: u64,
        buffer: *mut c_char,
        length: *mut usize,
    ) -> c_int;
}
