//! The crate against the shared case table that CHECKDIGIT_CASES, the
//! project's program, writes: every number's decision, explanation and
//! sentence, every head's completion, and the first test numbers of each
//! kind. Away from the project's tree, as a dependency's tests run, there is
//! no such program: each test says so and checks nothing.
use std::process::Command;

use ninecheck::{
    check_digit, complete, decide, decide_many, explain, generate, is_valid, validate, Decision,
    ErrorKind, Number,
};

fn table() -> Option<String> {
    let Some(program) = std::env::var_os("CHECKDIGIT_CASES").filter(|program| !program.is_empty())
    else {
        eprintln!("skipped: CHECKDIGIT_CASES is not set: it names the project's program that writes the shared case table");
        return None;
    };
    let output = Command::new(program)
        .output()
        .expect("the case table's program runs");
    assert!(output.status.success());
    Some(String::from_utf8(output.stdout).expect("the table is ASCII"))
}

fn bytes_of(hex: &str) -> Vec<u8> {
    (0..hex.len())
        .step_by(2)
        .map(|at| u8::from_str_radix(&hex[at..at + 2], 16).unwrap())
        .collect()
}

fn text_of(hex: &str) -> String {
    String::from_utf8(bytes_of(hex)).unwrap()
}

#[test]
fn every_number_head_and_test_number_is_the_librarys() {
    let (mut numbers, mut heads, mut generated) = (0, 0, 0);
    let mut texts = Vec::new();
    let mut codes = Vec::new();
    let Some(table) = table() else { return };
    for line in table.lines() {
        let fields: Vec<&str> = line.split(' ').collect();
        match fields[0] {
            "number" => {
                let text = bytes_of(fields[1]);
                let code: i32 = fields[2].parse().unwrap();
                let explanation = explain(&text);
                assert_eq!(decide(&text) as i32, code, "{line}");
                assert_eq!(explanation.json, text_of(fields[3]), "{line}");
                assert_eq!(explanation.sentence, text_of(fields[4]), "{line}");
                if let Ok(text) = std::str::from_utf8(&text) {
                    match validate(text) {
                        Ok(compact) => assert_eq!(compact, ninecheck::compact(text), "{line}"),
                        Err(error) => assert_eq!(error.to_string(), explanation.sentence, "{line}"),
                    }
                }
                codes.push(decide(&text));
                texts.push(text);
                numbers += 1;
            }
            "head" => {
                let head = bytes_of(fields[1]);
                match fields[2] {
                    "-" => {
                        let error = check_digit(&head).unwrap_err();
                        assert_eq!(error.to_string(), text_of(fields[3]), "{line}");
                        assert!(complete(&head).is_err());
                    }
                    digit => {
                        assert_eq!(check_digit(&head).unwrap().to_string(), digit, "{line}");
                        let number = complete(&head).unwrap();
                        assert_eq!(decide(&number), Decision::Valid, "{line}");
                    }
                }
                heads += 1;
            }
            "generated" => {
                let kind = match fields[1] {
                    "valid" => Decision::Valid,
                    "invalid" => Decision::Invalid,
                    _ => Decision::Malformed,
                };
                let seed: u64 = fields[2].parse().unwrap();
                let index: usize = fields[3].parse().unwrap();
                let expected = text_of(fields.get(4).copied().unwrap_or(""));
                assert_eq!(generate(kind, seed).nth(index).unwrap(), expected, "{line}");
                generated += 1;
            }
            _ => panic!("an unknown line: {line}"),
        }
    }
    assert_eq!(decide_many(&texts), codes);
    assert!(numbers >= 30 && heads >= 10 && generated == 3000);
}

/// The member `name` of a JSON object of the library's, which holds no
/// escaped quote before it: the text of a string, or a number as written.
fn member<'a>(json: &'a str, name: &str) -> Option<&'a str> {
    let start = json.find(&format!("\"{name}\":"))? + name.len() + 3;
    let rest = &json[start..];
    Some(match rest.strip_prefix('"') {
        Some(text) => &text[..text.find('"').unwrap()],
        None => &rest[..rest.find([',', '}']).unwrap()],
    })
}

#[test]
fn every_number_is_told_alike_by_each_way_of_asking() {
    let Some(table) = table() else { return };
    for line in table.lines().filter(|line| line.starts_with("number ")) {
        let fields: Vec<&str> = line.split(' ').collect();
        let text = bytes_of(fields[1]);
        let json = text_of(fields[3]);
        let sentence = text_of(fields[4]);
        let decision = decide(&text);
        assert_eq!(Some(decision.name()), member(&json, "result"), "{line}");
        // The members of the explanation are those of its JSON.
        let explanation = explain(&text);
        let position = explanation.position.map(|position| position.to_string());
        assert_eq!(position.as_deref(), member(&json, "position"), "{line}");
        if explanation.reason == Some(ninecheck::Reason::Length) {
            let length = explanation.length.to_string();
            assert_eq!(Some(length.as_str()), member(&json, "length"), "{line}");
        }
        assert_eq!(decision.to_string(), decision.name(), "{line}");
        assert_eq!(is_valid(&text), decision == Decision::Valid, "{line}");
        let Ok(text) = std::str::from_utf8(&text) else {
            continue;
        };
        match Number::new(text) {
            Ok(number) => {
                let compact = ninecheck::compact(text);
                assert_eq!(number.as_str(), compact, "{line}");
                assert_eq!(ninecheck::compact(text.as_bytes()), compact.as_bytes());
                assert_eq!(AsRef::<str>::as_ref(&number), compact, "{line}");
                assert_eq!(number.to_string(), compact, "{line}");
                assert_eq!(text.parse::<Number>().unwrap(), number, "{line}");
            }
            Err(error) => {
                let kind = match member(&json, "reason") {
                    None => ErrorKind::InvalidChecksum,
                    Some("not-integer-text") => ErrorKind::InvalidFormat,
                    Some(_) => ErrorKind::InvalidLength,
                };
                assert_eq!(error.kind(), kind, "{line}");
                assert_eq!(error.explanation().sentence, sentence, "{line}");
                assert_eq!(
                    error.explanation().reason.map(|reason| reason.name()),
                    member(&json, "reason"),
                    "{line}"
                );
                assert_eq!(text.parse::<Number>().unwrap_err(), error, "{line}");
            }
        }
    }
    for line in table.lines().filter(|line| line.starts_with("head ")) {
        let fields: Vec<&str> = line.split(' ').collect();
        if let Err(error) = check_digit(&bytes_of(fields[1])) {
            assert!(!error.reason().name().is_empty(), "{line}");
            assert_eq!(error.to_string(), text_of(fields[3]), "{line}");
        }
    }
}

/// The numbers of the table that are UTF-8, each with its sentence.
#[cfg(any(feature = "serde", feature = "validator"))]
fn utf8_numbers() -> Vec<(String, String)> {
    table()
        .unwrap_or_default()
        .lines()
        .filter(|line| line.starts_with("number "))
        .filter_map(|line| {
            let fields: Vec<&str> = line.split(' ').collect();
            let text = String::from_utf8(bytes_of(fields[1])).ok()?;
            Some((text, text_of(fields[4])))
        })
        .collect()
}

#[cfg(feature = "serde")]
#[test]
fn serde_reads_and_writes_every_number_as_number_new_takes_it() {
    for (text, sentence) in utf8_numbers() {
        let quoted = serde_json::to_string(&text).unwrap();
        let read = serde_json::from_str::<Number>(&quoted);
        match Number::new(&text) {
            Ok(number) => {
                assert_eq!(read.unwrap(), number, "{text:?}");
                let written = serde_json::to_string(&number).unwrap();
                assert_eq!(written, serde_json::to_string(number.as_str()).unwrap());
            }
            Err(_) => {
                let refused = read.unwrap_err().to_string();
                assert!(refused.starts_with(&sentence), "{text:?}: {refused}");
            }
        }
    }
    // A JSON number is no text of a number, as the error says.
    let refused = serde_json::from_str::<Number>("123456788")
        .unwrap_err()
        .to_string();
    assert!(
        refused.contains("expected a valid nine-digit number, as a string"),
        "{refused}"
    );
    // Bytes, where a format has them, are read as bytes.
    use serde::de::value::{BytesDeserializer, Error};
    use serde::Deserialize;
    assert_eq!(
        Number::deserialize(BytesDeserializer::<Error>::new(b" 123456788 "))
            .unwrap()
            .as_str(),
        "123456788"
    );
    let refused =
        Number::deserialize(BytesDeserializer::<Error>::new(b"\xff23456788")).unwrap_err();
    assert!(
        refused.to_string().starts_with("It is not integer text"),
        "{refused}"
    );
}

#[cfg(feature = "validator")]
#[test]
fn validate_number_tells_every_refusal_by_its_sentence() {
    for (text, sentence) in utf8_numbers() {
        match ninecheck::validate_number(&text) {
            Ok(()) => assert!(Number::new(&text).is_ok(), "{text:?}"),
            Err(told) => assert_eq!(told.message.unwrap(), sentence, "{text:?}"),
        }
    }
}

#[test]
fn the_crate_is_of_the_projects_one_version() {
    // The project's tree is the crate's parent; a packed crate has none.
    let path = concat!(
        env!("CARGO_MANIFEST_DIR"),
        "/../checkdigit/include/checkdigit/version.h"
    );
    let Ok(header) = std::fs::read_to_string(path) else {
        eprintln!(
            "skipped: no project tree beside the crate, so no version header to compare with"
        );
        return;
    };
    let part = |name: &str| {
        let line = header
            .lines()
            .find(|line| line.starts_with(&format!("#define CHECKDIGIT_VERSION_{name} ")))
            .unwrap();
        line.rsplit(' ').next().unwrap().to_string()
    };
    let version = format!("{}.{}.{}", part("MAJOR"), part("MINOR"), part("PATCH"));
    assert_eq!(env!("CARGO_PKG_VERSION"), version);
    assert_eq!(ninecheck::version(), version);
}

#[test]
fn answers_alike_from_many_threads() {
    let threads: Vec<_> = (0..8u64)
        .map(|seed| {
            std::thread::spawn(move || {
                generate(Decision::Invalid, seed)
                    .take(10_000)
                    .all(|number| decide(&number) == Decision::Invalid)
            })
        })
        .collect();
    assert!(threads.into_iter().all(|thread| thread.join().unwrap()));
}
