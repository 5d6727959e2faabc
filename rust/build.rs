//! Compiles the checkdigit library's C interface with the system's C++
//! compiler (`CXX`, or `c++`) into a static library for the crate. In the
//! project's tree the sources are the project's own; in a packaged crate the
//! one file that stage.sh put into `native/`, which needs no other.
use std::env;
use std::path::{Path, PathBuf};
use std::process::Command;

fn main() {
    let crate_dir = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let staged = crate_dir.join("native/checkdigit.cpp");
    let in_tree = !staged.exists();
    let project = crate_dir.join("..");
    let source = if in_tree {
        project.join("capi/c_interface.cpp")
    } else {
        staged
    };
    let out = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let object = out.join("checkdigit.o");
    let compiler = env::var("CXX").unwrap_or_else(|_| "c++".to_string());

    let mut compile = Command::new(&compiler);
    compile.args(["-std=c++20", "-O2", "-fPIC", "-fvisibility=hidden", "-c"]);
    let includes = ["capi/include", "checkdigit/include", "numtext/include"];
    for include in includes.iter().filter(|_| in_tree) {
        compile.arg("-I").arg(project.join(include));
    }
    compile.arg(&source).arg("-o").arg(&object);
    run(&mut compile, &compiler);
    run(
        Command::new("ar")
            .arg("crs")
            .arg(out.join("libcheckdigit.a"))
            .arg(&object),
        "ar",
    );

    println!("cargo:rustc-link-search=native={}", out.display());
    println!("cargo:rustc-link-lib=static=checkdigit");
    // What the library's code needs of the C++ runtime (its bounds errors).
    println!("cargo:rustc-link-lib=dylib=stdc++");
    if in_tree {
        for dir in ["capi", "checkdigit/include", "numtext/include"] {
            rerun_if_changed(&project.join(dir));
        }
    } else {
        rerun_if_changed(&source);
    }
    println!("cargo:rerun-if-env-changed=CXX");
}

fn run(command: &mut Command, name: &str) {
    let status = command
        .status()
        .unwrap_or_else(|error| panic!("cannot run {name}: {error}"));
    assert!(status.success(), "{name} failed: {status}");
}

fn rerun_if_changed(path: &Path) {
    println!("cargo:rerun-if-changed={}", path.display());
}
