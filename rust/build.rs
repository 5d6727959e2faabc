//! Compiles the checkdigit library's C interface, C++20, with the system's
//! C++ compiler, through the `cc` crate (which takes `CXX` and `CXXFLAGS` as
//! cargo's users expect), into a static library for the crate. In the
//! project's tree the source is the project's own; in a packaged crate the
//! one file that stage.sh put into `native/`, which needs no other.
use std::env;
use std::path::PathBuf;

fn main() {
    let crate_dir = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let staged = crate_dir.join("native/checkdigit.cpp");
    let project = crate_dir.join("..");
    println!("cargo:rerun-if-changed=build.rs");
    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++20")
        .opt_level(2)
        .flag_if_supported("-fvisibility=hidden");
    if staged.exists() {
        build.file(&staged);
        println!("cargo:rerun-if-changed={}", staged.display());
    } else {
        // The C interface and every source of the library's src/, as CMake
        // and tools/amalgamate.py take them.
        build.file(project.join("capi/c_interface.cpp"));
        let mut sources: Vec<PathBuf> = std::fs::read_dir(project.join("checkdigit/src"))
            .expect("checkdigit/src")
            .map(|entry| entry.expect("an entry of checkdigit/src").path())
            .filter(|path| path.extension().is_some_and(|extension| extension == "cpp"))
            .collect();
        sources.sort();
        build.files(sources);
        for include in ["capi/include", "checkdigit/include", "numtext/include"] {
            build.include(project.join(include));
        }
        for dir in ["capi", "checkdigit", "numtext/include"] {
            println!("cargo:rerun-if-changed={}", project.join(dir).display());
        }
    }
    // cc links the C++ runtime the library needs (its bounds errors).
    build.compile("checkdigit");
}
