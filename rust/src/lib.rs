// The crate's own page, whose examples run as its doc tests.
#![doc = include_str!("../README.md")]
use std::ffi::CStr;
use std::fmt;
use std::os::raw::c_char;

mod ffi;
mod layout;

/// What a text is as a number: the code that `checkdigit` prints and exits
/// with, as `Decision::Invalid as i32` gives it.
///
/// ```
/// assert_eq!(ninecheck::decide("12345678"), ninecheck::Decision::Malformed);
/// assert_eq!(ninecheck::Decision::Invalid as i32, 1);
/// ```
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
#[repr(i8)]
pub enum Decision {
    /// Well formed, and its check digit is accepted.
    Valid = layout::VALID as i8,
    /// Well formed, but its check digit is wrong.
    Invalid = layout::INVALID as i8,
    /// Empty, not nine characters, or not integer text.
    Malformed = layout::MALFORMED as i8,
}

impl Decision {
    fn of(code: i32) -> Decision {
        match code {
            layout::VALID => Decision::Valid,
            layout::INVALID => Decision::Invalid,
            _ => Decision::Malformed,
        }
    }

    /// The library's name of it: "valid", "invalid" or "malformed".
    ///
    /// ```
    /// assert_eq!(ninecheck::Decision::Malformed.name(), "malformed");
    /// ```
    pub fn name(self) -> &'static str {
        // SAFETY: the name of each result is a NUL-terminated literal of
        // the library's, there for as long as the program runs.
        unsafe { name_of(ffi::checkdigit_result_name(self as i32)) }
    }
}

impl fmt::Display for Decision {
    /// Shows the library's name.
    ///
    /// ```
    /// assert_eq!(ninecheck::Decision::Valid.to_string(), "valid");
    /// ```
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(self.name())
    }
}

/// Why a text is no well-formed number.
///
/// ```
/// use ninecheck::{explain, Reason};
///
/// assert_eq!(explain("   ").reason, Some(Reason::Empty));
/// assert_eq!(explain("1234").reason, Some(Reason::Length));
/// assert_eq!(explain("1234 5678").reason, Some(Reason::NotIntegerText));
/// ```
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub enum Reason {
    /// Nothing is left once its spaces are trimmed.
    Empty = layout::REASON_EMPTY as isize,
    /// Trimmed, it is not as long as it must be.
    Length = layout::REASON_LENGTH as isize,
    /// Long enough, but not integer text.
    NotIntegerText = layout::REASON_NOT_INTEGER_TEXT as isize,
}

impl Reason {
    fn of(code: i32) -> Option<Reason> {
        match code {
            layout::REASON_EMPTY => Some(Reason::Empty),
            layout::REASON_LENGTH => Some(Reason::Length),
            layout::REASON_NOT_INTEGER_TEXT => Some(Reason::NotIntegerText),
            _ => None,
        }
    }

    /// The library's name of it: "empty", "length" or "not-integer-text".
    ///
    /// ```
    /// assert_eq!(ninecheck::Reason::NotIntegerText.name(), "not-integer-text");
    /// ```
    pub fn name(self) -> &'static str {
        // SAFETY: as for Decision::name.
        unsafe { name_of(ffi::checkdigit_reason_name(self as i32)) }
    }
}

/// # Safety
/// `name` is a NUL-terminated string of the library's, or null.
unsafe fn name_of(name: *const c_char) -> &'static str {
    if name.is_null() {
        // not covered: every decision and reason has a name.
        return "";
    }
    CStr::from_ptr(name).to_str().unwrap_or("")
}

/// The text's bytes as the C interface takes them.
fn raw(text: &[u8]) -> (*const c_char, usize) {
    (text.as_ptr().cast(), text.len())
}

/// The bytes of a buffer that the library wrote, as text; they are ASCII.
fn written(buffer: &[c_char], length: usize) -> String {
    buffer[..length]
        .iter()
        .map(|&byte| char::from(byte as u8))
        .collect()
}

/// What the `checkdigit` program answers for `text` as its one argument.
/// Only spaces are trimmed from its ends; tabs and every other byte stay.
///
/// ```
/// use ninecheck::{decide, Decision};
///
/// assert_eq!(decide("900000005"), Decision::Valid); // inside the shifted block
/// assert_eq!(decide(b"\t123456788\t"), Decision::Malformed);
/// ```
pub fn decide<T: AsRef<[u8]> + ?Sized>(text: &T) -> Decision {
    let (pointer, length) = raw(text.as_ref());
    // SAFETY: the library reads `length` bytes from `pointer`, which the
    // slice holds, and keeps nothing.
    Decision::of(unsafe { ffi::checkdigit_decide(pointer, length) })
}

/// Whether the text is a well-formed number whose check digit is accepted.
///
/// ```
/// assert!(ninecheck::is_valid("123456788"));
/// assert!(!ninecheck::is_valid("123456789"));
/// ```
pub fn is_valid<T: AsRef<[u8]> + ?Sized>(text: &T) -> bool {
    decide(text) == Decision::Valid
}

/// `decide` of every text, a thousand and twenty-four at a time in one call
/// into the library each, through arrays on the stack: nothing is allocated
/// but the answer.
///
/// ```
/// use ninecheck::{decide_many, Decision};
///
/// assert_eq!(
///     decide_many(&["123456788", "123456789", ""]),
///     [Decision::Valid, Decision::Invalid, Decision::Malformed]
/// );
/// ```
pub fn decide_many<T: AsRef<[u8]>>(texts: &[T]) -> Vec<Decision> {
    const AT_ONCE: usize = 1024;
    let mut pointers = [std::ptr::null::<c_char>(); AT_ONCE];
    let mut lengths = [0usize; AT_ONCE];
    let mut decisions: Vec<Decision> = Vec::with_capacity(texts.len());
    for chunk in texts.chunks(AT_ONCE) {
        for (index, text) in chunk.iter().enumerate() {
            (pointers[index], lengths[index]) = raw(text.as_ref());
        }
        // SAFETY: each pointer and length is a slice that `texts` holds for
        // the call. The codes go straight into the room the vector has for
        // the chunk's answers: a Decision is an i8 of the code's value, and
        // the library writes only the codes 0, 1 and 2, one for each text,
        // so the vector's new length covers valid Decisions alone.
        unsafe {
            let done = decisions.len();
            ffi::checkdigit_decide_pointers(
                pointers.as_ptr(),
                lengths.as_ptr(),
                chunk.len(),
                decisions.as_mut_ptr().add(done).cast::<i8>(),
            );
            decisions.set_len(done + chunk.len());
        }
    }
    decisions
}

/// All that may be told about a text as the `checkdigit` program's
/// argument.
///
/// ```
/// use ninecheck::{explain, Decision, Reason};
///
/// let explanation = explain(" 1234 5678");
/// assert_eq!(explanation.decision, Decision::Malformed);
/// assert_eq!((explanation.reason, explanation.position), (Some(Reason::NotIntegerText), Some(5)));
/// assert_eq!(explanation.length, 9);
/// ```
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Explanation {
    /// What `decide` gives.
    pub decision: Decision,
    /// Why it is malformed; none for a well-formed text.
    pub reason: Option<Reason>,
    /// The length of the text without its spaces at either end.
    pub length: u64,
    /// For `Reason::NotIntegerText`, where reading the trimmed text stopped,
    /// from 1.
    pub position: Option<u32>,
    /// For a well-formed text, exactly the digits that its first eight
    /// characters are accepted with: none, one, or two inside the block
    /// 900000005 to 905180008.
    pub expected: Vec<u8>,
    /// The library's sentence of it, what a person is told.
    pub sentence: String,
    /// The library's JSON object of it, the one every surface gives.
    pub json: String,
}

/// The explanation of the text.
///
/// ```
/// let explanation = ninecheck::explain("900000003");
/// assert_eq!(explanation.expected, [4, 5]);
/// assert_eq!(explanation.sentence, "The check digit is 3 and 4 or 5 was expected.");
/// assert_eq!(
///     explanation.json,
///     r#"{"result":"invalid","code":1,"expected":[4,5],"sentence":"The check digit is 3 and 4 or 5 was expected."}"#
/// );
/// ```
pub fn explain<T: AsRef<[u8]> + ?Sized>(text: &T) -> Explanation {
    explanation_of(&validation_of(text.as_ref()))
}

/// The explanation that `validation` carries.
fn explanation_of(validation: &ffi::Validation) -> Explanation {
    Explanation {
        decision: Decision::of(validation.result),
        reason: Reason::of(validation.reason),
        length: validation.length,
        position: u32::try_from(validation.position)
            .ok()
            .filter(|&position| position != 0),
        expected: validation.expected[..validation.expected_count as usize]
            .iter()
            .map(|&digit| digit as u8)
            .collect(),
        sentence: written(&validation.sentence, validation.sentence_length as usize),
        json: written(&validation.json, validation.json_length as usize),
    }
}

fn validation_of(text: &[u8]) -> ffi::Validation {
    let mut validation = ffi::Validation {
        size: std::mem::size_of::<ffi::Validation>() as u32,
        result: 0,
        reason: 0,
        sentence_length: 0,
        start: 0,
        length: 0,
        json_length: 0,
        json: [0; ffi::JSON_CAPACITY],
        sentence: [0; ffi::SENTENCE_CAPACITY],
        position: 0,
        expected_count: 0,
        expected: [0; 2],
    };
    let (pointer, length) = raw(text);
    // SAFETY: as for decide; the struct is the header's, its size set.
    unsafe { ffi::checkdigit_validate(pointer, length, &mut validation) };
    validation
}

/// A text that `compact` cuts: a `str`, or bytes. What is trimmed is
/// spaces, one byte each, so a `str`'s cuts fall between its characters.
pub trait Text: AsRef<[u8]> {
    /// The part of the text from byte `start`, `length` bytes long.
    fn part(&self, start: usize, length: usize) -> &Self;
}

impl Text for str {
    fn part(&self, start: usize, length: usize) -> &str {
        &self[start..start + length]
    }
}

impl Text for [u8] {
    fn part(&self, start: usize, length: usize) -> &[u8] {
        &self[start..start + length]
    }
}

/// The text without its leading and trailing spaces, as the program trims
/// its argument: only spaces, every other character kept. A `str` gives a
/// `str`, bytes give bytes.
///
/// ```
/// assert_eq!(ninecheck::compact("  123 456 "), "123 456");
/// assert_eq!(ninecheck::compact("\t1 "), "\t1");
/// assert_eq!(ninecheck::compact(&b" \xff1 "[..]), b"\xff1");
/// ```
pub fn compact<T: Text + ?Sized>(text: &T) -> &T {
    let (pointer, length) = raw(text.as_ref());
    let mut start = 0usize;
    // SAFETY: as for decide.
    let kept = unsafe { ffi::checkdigit_compact(pointer, length, &mut start) };
    text.part(start, kept)
}

/// How a number is not valid, by kind.
///
/// ```
/// use ninecheck::{validate, ErrorKind};
///
/// assert_eq!(validate("").unwrap_err().kind(), ErrorKind::InvalidLength);
/// assert_eq!(validate("1234 5678").unwrap_err().kind(), ErrorKind::InvalidFormat);
/// assert_eq!(validate("123456789").unwrap_err().kind(), ErrorKind::InvalidChecksum);
/// ```
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
pub enum ErrorKind {
    /// Trimmed of spaces, it is not nine characters (or it is empty).
    InvalidLength,
    /// It is nine characters but not integer text.
    InvalidFormat,
    /// It is well formed but its check digit is not accepted.
    InvalidChecksum,
}

/// Why a number is not valid: its message is the library's sentence.
///
/// ```
/// use ninecheck::{validate, ErrorKind};
///
/// let error = validate(" 1234 ").unwrap_err();
/// assert_eq!(error.kind(), ErrorKind::InvalidLength);
/// assert_eq!(error.to_string(), "It has 4 characters, and a number has 9.");
/// assert_eq!(error.explanation().length, 4);
/// ```
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct ValidationError {
    kind: ErrorKind,
    explanation: Explanation,
}

impl ValidationError {
    /// How the number is not valid.
    ///
    /// ```
    /// let error = ninecheck::validate("123456789").unwrap_err();
    /// assert_eq!(error.kind(), ninecheck::ErrorKind::InvalidChecksum);
    /// ```
    pub fn kind(&self) -> ErrorKind {
        self.kind
    }

    /// What `explain` says of the number.
    ///
    /// ```
    /// let error = ninecheck::validate("123456789").unwrap_err();
    /// assert_eq!(error.explanation().expected, [8]);
    /// ```
    pub fn explanation(&self) -> &Explanation {
        &self.explanation
    }
}

impl fmt::Display for ValidationError {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(&self.explanation.sentence)
    }
}

impl std::error::Error for ValidationError {}

/// The number in its compact form if it is valid, else why it is not. A
/// valid number is ASCII, so bytes give it as a `String` too.
///
/// ```
/// assert_eq!(ninecheck::validate(" 123456788 ").unwrap(), "123456788");
/// assert_eq!(ninecheck::validate(b"123456788").unwrap(), "123456788");
/// ```
pub fn validate<T: AsRef<[u8]> + ?Sized>(text: &T) -> Result<String, ValidationError> {
    let bytes = text.as_ref();
    let validation = validation_of(bytes);
    if validation.result == Decision::Valid as i32 {
        let start = validation.start as usize;
        let number = &bytes[start..start + validation.length as usize];
        return Ok(number.iter().map(|&byte| char::from(byte)).collect());
    }
    let kind = match Reason::of(validation.reason) {
        Some(Reason::Empty | Reason::Length) => ErrorKind::InvalidLength,
        Some(Reason::NotIntegerText) => ErrorKind::InvalidFormat,
        None => ErrorKind::InvalidChecksum,
    };
    Err(ValidationError {
        kind,
        explanation: explanation_of(&validation),
    })
}

/// A valid number, in its compact form: what `validate` gives, as a type of
/// its own, so that a value of it is valid wherever it goes.
///
/// ```
/// let number: ninecheck::Number = " 123456788 ".parse().unwrap();
/// assert_eq!(number.as_str(), "123456788");
/// assert_eq!(
///     "123456789".parse::<ninecheck::Number>().unwrap_err().to_string(),
///     "The check digit is 9 and 8 was expected."
/// );
/// ```
///
/// With the feature `serde` it deserializes from a string, which it
/// refuses with the library's sentence, and serializes as its compact form.
#[derive(Clone, Debug, PartialEq, Eq, Hash, PartialOrd, Ord)]
pub struct Number(String);

impl Number {
    /// The number of `text`, if it is valid, else why it is not.
    ///
    /// ```
    /// assert!(ninecheck::Number::new(b"900000005").is_ok());
    /// ```
    pub fn new<T: AsRef<[u8]> + ?Sized>(text: &T) -> Result<Self, ValidationError> {
        validate(text).map(Number)
    }

    /// The number's nine characters.
    ///
    /// ```
    /// assert_eq!(ninecheck::Number::new("000000000").unwrap().as_str(), "000000000");
    /// ```
    pub fn as_str(&self) -> &str {
        &self.0
    }
}

impl std::str::FromStr for Number {
    type Err = ValidationError;

    fn from_str(text: &str) -> Result<Self, ValidationError> {
        Number::new(text)
    }
}

impl AsRef<str> for Number {
    fn as_ref(&self) -> &str {
        &self.0
    }
}

impl fmt::Display for Number {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(&self.0)
    }
}

/// Deserializes a number from a string, or from bytes where the format has
/// them, without an owned copy of what it is given: each is read as its
/// bytes, as every call reads them.
#[cfg(feature = "serde")]
struct NumberVisitor;

#[cfg(feature = "serde")]
impl serde::de::Visitor<'_> for NumberVisitor {
    type Value = Number;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("a valid nine-digit number, as a string")
    }

    fn visit_str<E: serde::de::Error>(self, text: &str) -> Result<Number, E> {
        Number::new(text).map_err(E::custom)
    }

    fn visit_bytes<E: serde::de::Error>(self, text: &[u8]) -> Result<Number, E> {
        Number::new(text).map_err(E::custom)
    }
}

#[cfg(feature = "serde")]
impl<'de> serde::Deserialize<'de> for Number {
    fn deserialize<D: serde::Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_str(NumberVisitor)
    }
}

#[cfg(feature = "serde")]
impl serde::Serialize for Number {
    fn serialize<S: serde::Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_str(&self.0)
    }
}

/// For the `validator` crate's `custom` attribute (with the feature
/// `validator`): `Ok` for a valid number, else an error of the code
/// `"ninecheck"` whose message is the library's sentence.
///
/// ```
/// # #[cfg(feature = "validator")] {
/// let error = ninecheck::validate_number("123456789").unwrap_err();
/// assert_eq!(error.code, "ninecheck");
/// assert_eq!(error.message.unwrap(), "The check digit is 9 and 8 was expected.");
/// # }
/// ```
#[cfg(feature = "validator")]
pub fn validate_number(text: &str) -> Result<(), validator::ValidationError> {
    validate(text).map(|_| ()).map_err(|error| {
        validator::ValidationError::new("ninecheck").with_message(error.to_string().into())
    })
}

/// Why no digit completes a head: its message is the library's sentence.
///
/// ```
/// let error = ninecheck::check_digit("1234").unwrap_err();
/// assert_eq!(error.reason(), ninecheck::Reason::Length);
/// assert_eq!(error.to_string(), "It has 4 characters, and a head has 8.");
/// ```
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct CompletionError {
    reason: Reason,
    sentence: String,
}

impl CompletionError {
    /// Why no digit completes the head: `Empty`, `Length` (it is not eight
    /// characters) or `NotIntegerText` (with its check digit it is not
    /// integer text).
    ///
    /// ```
    /// let error = ninecheck::check_digit("%1010101").unwrap_err();
    /// assert_eq!(error.reason(), ninecheck::Reason::NotIntegerText);
    /// ```
    pub fn reason(&self) -> Reason {
        self.reason
    }
}

impl fmt::Display for CompletionError {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(&self.sentence)
    }
}

impl std::error::Error for CompletionError {}

fn completion_of(head: &[u8]) -> Result<ffi::Completion, CompletionError> {
    let (pointer, length) = raw(head);
    let mut completion = ffi::Completion {
        size: std::mem::size_of::<ffi::Completion>() as u32,
        digit: -1,
        reason: 0,
        position: 0,
        length: 0,
        number: [0; ffi::NUMBER_LENGTH],
    };
    // SAFETY: as for explain.
    unsafe { ffi::checkdigit_complete(pointer, length, &mut completion) };
    if completion.digit >= 0 {
        return Ok(completion);
    }
    let mut sentence = [0 as c_char; ffi::SENTENCE_CAPACITY];
    // SAFETY: as for decide; the buffer has the room it is said to have.
    let told = unsafe {
        ffi::checkdigit_completion_sentence(pointer, length, sentence.as_mut_ptr(), sentence.len())
    };
    Err(CompletionError {
        reason: Reason::of(completion.reason).unwrap_or(Reason::Length),
        sentence: written(&sentence, told),
    })
}

/// The digit that completes a head, trimmed of spaces and eight characters
/// long, into a valid number; inside the shifted block, where the digit above
/// is accepted too, the plain one.
///
/// ```
/// assert_eq!(ninecheck::check_digit(" 90518000 ").unwrap(), 9);
/// ```
pub fn check_digit<T: AsRef<[u8]> + ?Sized>(head: &T) -> Result<u8, CompletionError> {
    completion_of(head.as_ref()).map(|completion| completion.digit as u8)
}

/// The head, trimmed of spaces, followed by its check digit: a valid number.
///
/// ```
/// assert_eq!(ninecheck::complete("12345678").unwrap(), "123456788");
/// ```
pub fn complete<T: AsRef<[u8]> + ?Sized>(head: &T) -> Result<String, CompletionError> {
    completion_of(head.as_ref()).map(|completion| written(&completion.number, ffi::NUMBER_LENGTH))
}

/// Numbers to test with, made by the rule itself: numbers 0, 1, ... of the
/// sequence `seed` of the kind `kind`, each a text that `decide` answers
/// with `kind`, the same as every other binding makes.
///
/// ```
/// use ninecheck::{generate, Decision};
///
/// let numbers: Vec<String> = generate(Decision::Valid, 1).take(3).collect();
/// assert_eq!(numbers, ["255885204", "833987065", "156395433"]);
/// assert!(generate(Decision::Malformed, 7).take(100).all(|n| ninecheck::decide(&n) == Decision::Malformed));
/// ```
pub fn generate(kind: Decision, seed: u64) -> Generated {
    Generated {
        kind,
        seed,
        index: 0,
    }
}

/// The test numbers of one kind and sequence, in order, from `generate`. A
/// number is made from its index alone, so skipping ahead costs nothing.
///
/// ```
/// use ninecheck::{generate, Decision};
///
/// let mut numbers = generate(Decision::Valid, 1);
/// assert_eq!(numbers.nth(2).unwrap(), "156395433");
/// ```
#[derive(Clone, Debug)]
pub struct Generated {
    kind: Decision,
    seed: u64,
    index: u64,
}

impl Iterator for Generated {
    type Item = String;

    fn next(&mut self) -> Option<String> {
        let mut buffer = [0 as c_char; ffi::LONGEST_TEST_NUMBER];
        let mut length = 0usize;
        // SAFETY: the buffer has room for the longest test number.
        unsafe {
            ffi::checkdigit_generate(
                self.kind as i32,
                self.seed,
                self.index,
                buffer.as_mut_ptr(),
                &mut length,
            )
        };
        self.index = self.index.wrapping_add(1);
        Some(written(&buffer, length))
    }

    fn nth(&mut self, skipped: usize) -> Option<String> {
        // A number is made from its index alone: skipping costs nothing.
        self.index = self.index.wrapping_add(skipped as u64);
        self.next()
    }
}

/// The version of the library, "MAJOR.MINOR.PATCH".
///
/// ```
/// assert_eq!(ninecheck::version(), env!("CARGO_PKG_VERSION"));
/// ```
pub fn version() -> &'static str {
    // SAFETY: the version is a NUL-terminated literal of the library's.
    unsafe { name_of(ffi::checkdigit_version()) }
}
