#!/usr/bin/env bash
# A release's artifacts (tools/release.sh's DIST) installed as users install
# them, each from a registry of its kind served on loopback, by the
# ecosystem's own client with its default settings but the registry's
# address, by the install block of the package's page as it stands; then
# the page's first example, as it stands:
#   pip      a PEP 503 simple index, into fresh venvs of CPython 3.9 and 3.13
#   npm      verdaccio (from the npm registry, by tests/registries/'s lock):
#            npm publish, then npm install in a fresh project
#   Maven    mvn deploy into a repository served over HTTP, then fresh
#            users' projects that resolve the coordinates through it
#   cargo    a sparse index and its crates served over HTTP, named in a
#            fresh crate's .cargo/config.toml; and the packed crate's own
#            tests, as a user runs them
#   Go       GOPROXY naming the served module files, the checksum database
#            left out for the module as the page says
#   apt      a repository with a Release file signed by a throw-away key,
#            apt-get install of the programs' package on this machine (as
#            root; removed again however the test ends)
# Each step prints how long its first install took.
#   registries.sh DIST WORK
set -euo pipefail
shopt -s inherit_errexit
dist=$(cd "$1" && pwd)
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
version=$(python3 "$project/tools/project_version.py")
# shellcheck source=../testkit/page.sh
source "$project/testkit/page.sh"
# shellcheck source=../tools/cpython.sh
source "$project/tools/cpython.sh"
export PIP_DISABLE_PIP_VERSION_CHECK=1
rm -rf "$work"
mkdir -p "$work/root"
# Every file the release lists, as it lists it, and no other.
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS)
[ "$(find "$dist" -type f ! -name SHA256SUMS | wc -l)" -eq "$(wc -l <"$dist/SHA256SUMS")" ] ||
  { echo "registries: dist holds files that SHA256SUMS does not list" >&2; exit 1; }

# The one server, a folder a registry: simple/, go/, cargo/, maven/, debian/.
python3 "$project/testkit/registry_server.py" "$work/root" "$work/port" &
server=$!
cleanup=("kill $server")
packages=()
undo() {
  local each
  for each in "${cleanup[@]}"; do eval "$each" || true; done
}
trap undo EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
address=http://127.0.0.1:$(cat "$work/port")

# Times a first install: took LABEL COMMAND..., told on the script's own
# standard output (3) wherever the command's goes.
exec 3>&1
took() {
  local label=$1 start=$SECONDS
  shift
  "$@"
  echo "registries: $label took $((SECONDS - start)) s" >&3
}

# --- pip -------------------------------------------------------------------
# The index: a page of the project's files, each linked with its hash.
mkdir -p "$work/root/simple/ninecheck" "$work/root/files"
cp "$dist"/python/* "$work/root/files/"
{
  echo '<!DOCTYPE html><html><body>'
  for file in "$dist"/python/*; do
    name=$(basename "$file")
    echo "<a href=\"../../files/$name#sha256=$(sha256sum "$file" | cut -d' ' -f1)\">$name</a>"
  done
  echo '</body></html>'
} >"$work/root/simple/ninecheck/index.html"
echo '<!DOCTYPE html><html><body><a href="ninecheck/">ninecheck</a></body></html>' >"$work/root/simple/index.html"
page_block "$project/python/README.md" python >"$work/first.txt"
for minor in 3.9 3.13; do
  user=$work/pip-$minor
  mkdir -p "$user/bin"
  ln -s "$(cpython "$minor")" "$user/bin/python3"
  (cd "$user" && PATH=$user/bin:$PATH INDEX=$address/simple/ \
    took "pip install on CPython $minor" page_run "$project/python/README.md" 'python3 -m venv venv')
  "$user/venv/bin/python" -m doctest "$work/first.txt"
  "$user/venv/bin/python" -c 'import ninecheck, sys; assert ninecheck.__version__ == sys.argv[1]' "$version"
done

# --- Go --------------------------------------------------------------------
cp -r "$dist/go" "$work/root/go"
(
  user=$work/go-user
  mkdir -p "$user"
  cd "$user"
  go mod init user >/dev/null 2>&1
  # The page's first program, and the Output its comment gives.
  page_block "$project/go/README.md" go >main.go
  # The page's go env -w writes into GOENV's file, here the test's own.
  export GOMODCACHE=$work/go-modcache GOFLAGS=-mod=mod GOPROXY=$address/go GOENV=$work/goenv
  took "go get" page_run "$project/go/README.md" $'go env -w GONOSUMDB=example.org/ninecheck\ngo get example.org/ninecheck@latest\n'
  grep -q "@v$version\b" "$project/go/README.md" || { echo "the Go page does not name v$version" >&2; exit 1; }
  grep -q "^require example.org/ninecheck v$version" go.mod ||
    { echo "the user's module does not require v$version" >&2; exit 1; }
  told=$(go run .)
  expected=$(sed -n '/\/\/ Output:/,/^}/p' main.go | sed '1d;$d' | sed 's|^\t// ||')
  [ "$told" = "$expected" ] || { printf 'go: the first program said:\n%s\n' "$told" >&2; exit 1; }
  # A user's go test all runs the dependency's tests too.
  go test -count=1 example.org/ninecheck >/dev/null
)

# --- cargo -----------------------------------------------------------------
# A sparse index: config.json, and the crate's one line, written from the
# packed crate's own manifest as cargo publish would send it.
crate=$dist/cargo/ninecheck-$version.crate
mkdir -p "$work/root/cargo/index/ni/ne" "$work/root/cargo/crates" "$work/crate"
cp "$crate" "$work/root/cargo/crates/"
tar -xzf "$crate" -C "$work/crate"
printf '{"dl": "%s/cargo/crates/{crate}-{version}.crate", "api": null}\n' "$address" \
  >"$work/root/cargo/index/config.json"
cargo metadata --offline --no-deps --format-version 1 --manifest-path "$work/crate/ninecheck-$version/Cargo.toml" |
  python3 "$here/registries/index_line.py" "$(sha256sum "$crate" | cut -d' ' -f1)" \
    >"$work/root/cargo/index/ni/ne/ninecheck"
(
  user=$work/cargo-user
  export CARGO_TARGET_DIR=$work/cargo-target
  mkdir -p "$user/src" "$user/.cargo"
  # The page's two toml blocks: the registry, at this address, and the
  # dependency on it; and its first example, as a program's body.
  registry=$(page_block "$project/rust/README.md" toml 1)
  dependency=$(page_block "$project/rust/README.md" toml 2)
  echo "${registry//https:\/\/registry.example.org\/index\//$address/cargo/index/}" >"$user/.cargo/config.toml"
  grep -q "$address" "$user/.cargo/config.toml" || { echo "the Rust page names no registry's index" >&2; exit 1; }
  grep -q "version = \"$version\"" <<<"$dependency" || { echo "the Rust page does not name $version" >&2; exit 1; }
  printf '[package]\nname = "user"\nversion = "0.1.0"\nedition = "2021"\n\n%s\n' "$dependency" >"$user/Cargo.toml"
  {
    echo "fn main() {"
    page_block "$project/rust/README.md" rust
    echo 'println!("the page'"'"'s example ran");'
    echo "}"
  } >"$user/src/main.rs"
  cd "$user"
  took "cargo build" cargo build --quiet
  [ "$(cargo run --quiet)" = "the page's example ran" ]
  # The packed crate's own tests, as a user runs them away from the tree.
  (cd "$work/crate/ninecheck-$version" && cargo test --quiet --locked >"$work/crate-tests.log" 2>&1) ||
    { cat "$work/crate-tests.log" >&2; exit 1; }
)

# --- npm -------------------------------------------------------------------
# verdaccio (the last that runs on Node.js 20), as its lock pins it, with no uplink: the package is published
# to it by a user it signs up, then installed in a fresh project.
(
  registry=$work/verdaccio
  mkdir -p "$registry"
  cp "$here/registries/package.json" "$here/registries/package-lock.json" "$registry/"
  (cd "$registry" && npm ci --silent --no-audit --no-fund)
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  npm_address=http://127.0.0.1:$port/
  cat >"$registry/config.yaml" <<YAML
storage: $registry/storage
auth:
  htpasswd:
    file: $registry/htpasswd
uplinks: {}
packages:
  "**":
    access: \$all
    publish: \$authenticated
listen: 127.0.0.1:$port
log: { type: stdout, format: pretty, level: warn }
YAML
  "$registry/node_modules/.bin/verdaccio" --config "$registry/config.yaml" >"$registry/log.txt" 2>&1 &
  verdaccio=$!
  trap 'kill $verdaccio' EXIT
  for _ in $(seq 300); do curl -fs "$npm_address-/ping" >/dev/null && break; sleep 0.1; done
  # npm adduser, without its prompts: the same request.
  token=$(curl -fs -X PUT -H 'Content-Type: application/json' \
    -d '{"name": "release", "password": "release-password"}' \
    "$npm_address-/user/org.couchdb.user:release" | python3 -c 'import json, sys; print(json.load(sys.stdin)["token"])')
  export NPM_CONFIG_USERCONFIG=$registry/npmrc NPM_CONFIG_CACHE=$registry/npm-cache
  echo "//127.0.0.1:$port/:_authToken=$token" >"$NPM_CONFIG_USERCONFIG"
  took "npm publish" npm publish --silent --registry "$npm_address" "$dist/npm/ninecheck-$version.tgz"
  user=$work/npm-user
  mkdir -p "$user"
  cd "$user"
  npm init -y >/dev/null
  page_commands "$project/js/README.md" "npm install ninecheck --registry" |
    sed "s|https://npm.example.org/|$npm_address|" >install.sh
  grep -q "$npm_address" install.sh || { echo "the npm page names no registry" >&2; exit 1; }
  grep -q "ninecheck-$version.tgz" "$project/js/README.md" || { echo "the npm page does not name $version" >&2; exit 1; }
  took "npm install" bash -euo pipefail install.sh >/dev/null
  [ "$(node -p 'JSON.parse(require("fs").readFileSync("node_modules/ninecheck/package.json")).version')" = "$version" ]
  page_block "$project/js/README.md" js >first.mjs
  echo 'console.log("the page'"'"'s example ran");' >>first.mjs
  [ "$(node first.mjs)" = "the page's example ran" ]
)

# --- Maven -----------------------------------------------------------------
# The release's artifacts deployed over HTTP, each with its pom, sources and
# javadoc, as a release manager's mvn deploy uploads them; then users'
# projects that resolve the coordinates through it, by a settings.xml that
# names the repository, with a local repository of their own.
mvn_deploy=(mvn -B -q "-Dmaven.repo.local=$work/maven-deployer" org.apache.maven.plugins:maven-deploy-plugin:3.1.4:deploy-file
  "-Durl=$address/maven" -DrepositoryId=release)
released=$dist/maven/org/example
deploy_file() {
  "${mvn_deploy[@]}" "$@" >"$work/deploy.log" 2>&1 || { cat "$work/deploy.log" >&2; return 1; }
}
took "mvn deploy" deploy_file -Dfile="$released/ninecheck-parent/$version/ninecheck-parent-$version.pom" \
  -DpomFile="$released/ninecheck-parent/$version/ninecheck-parent-$version.pom" -Dpackaging=pom
for artifact in ninecheck ninecheck-validation ninecheck-spark; do
  at=$released/$artifact/$version/$artifact-$version
  took "mvn deploy of $artifact" deploy_file -Dfile="$at.jar" -DpomFile="$at.pom" -Dsources="$at-sources.jar" -Djavadoc="$at-javadoc.jar"
done
cmp "$work/root/maven/org/example/ninecheck/$version/ninecheck-$version.jar" "$released/ninecheck/$version/ninecheck-$version.jar"
cat >"$work/settings.xml" <<XML
<settings>
  <profiles>
    <profile>
      <id>release</id>
      <repositories>
        <repository>
          <id>release</id>
          <url>$address/maven</url>
        </repository>
      </repositories>
    </profile>
  </profiles>
  <activeProfiles>
    <activeProfile>release</activeProfile>
  </activeProfiles>
</settings>
XML
took "the Maven users' projects" bash "$project/java/tests/maven_user.sh" mvn "$work/maven-user-repository" "$version" \
  "$work/maven-user" "$work/settings.xml"
# Spark's --packages through the same repository, by the Spark page's
# command, in the venv of SPARK_VENV (PySpark, and the Python package).
if [ -z "${SPARK_VENV:-}" ]; then
  echo "registries: SPARK_VENV is not set: Spark's --packages is not tried" >&2
else
  SPARK_VENV=$(realpath "$SPARK_VENV")
  (
    user=$work/spark-user
    mkdir -p "$user"
    cd "$user"
    page_block "$project/spark/README.md" python >app.py
    page_commands "$project/spark/README.md" "spark-submit --packages" |
      sed "s|https://repo.example.org/maven2|$address/maven|; s|^spark-submit |spark-submit --conf spark.jars.ivy=$user/ivy |" \
        >submit.sh
    grep -q "ninecheck-spark:$version " submit.sh || { echo "the Spark page does not name $version" >&2; exit 1; }
    PATH=$SPARK_VENV/bin:$PATH took "spark-submit --packages" bash -euo pipefail submit.sh >told.txt 2>spark.log ||
      { cat spark.log >&2; exit 1; }
    [ "$(cat told.txt)" = 0 ] || { echo "spark-submit printed:" >&2; cat told.txt spark.log >&2; exit 1; }
  )
fi

# --- apt -------------------------------------------------------------------
# A flat repository of the Debian packages, its Release file signed by a
# key made for the test; the top page's commands, as root, with apt's
# configuration, sources and state in the test's folder (APT_CONFIG) and
# the page's /etc/apt paths there too, so that this machine's sources stay
# as they are. Each package is installed, the programs' one is run, and all
# are removed again however the test ends.
if [ "$(id -u)" -ne 0 ]; then
  echo "registries: not root: apt is not tried" >&2
else
  for deb in "$dist"/debian/*.deb; do
    package=$(dpkg-deb --field "$deb" Package)
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ]; then
      echo "registries: $package is installed already, which apt would replace and this test remove" >&2
      exit 1
    fi
    packages+=("$package")
  done
  apt=$work/apt
  mkdir -p "$work/root/debian" "$apt"/{etc/sources.list.d,etc/keyrings,lists/partial,cache/archives/partial,gnupg}
  chmod 700 "$apt/gnupg"
  cp "$dist"/debian/*.deb "$work/root/debian/"
  (
    cd "$work/root/debian"
    apt-ftparchive packages . >Packages
    apt-ftparchive -o APT::FTPArchive::Release::Origin=checkdigit -o APT::FTPArchive::Release::Label=checkdigit \
      release . >Release
    export GNUPGHOME=$apt/gnupg
    gpg --batch --quiet --passphrase '' --quick-gen-key 'checkdigit release test <release@example.org>' ed25519 sign never
    gpg --batch --quiet --clearsign -o InRelease Release
    gpg --batch --quiet --export >"$apt/checkdigit.gpg"
  )
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt/etc/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Get::Assume-Yes "true";
CONF
  cleanup+=("dpkg --purge ${packages[*]} >/dev/null 2>&1")
  page_commands "$project/README.md" "install -D -m 644 checkdigit.gpg" |
    sed "s|https://apt.example.org/|$address/debian/|; s|/etc/apt/|$apt/etc/|g" >"$apt/install.sh"
  grep -q "$address/debian/" "$apt/install.sh" || { echo "the page names no apt repository" >&2; exit 1; }
  (cd "$apt" && APT_CONFIG=$apt/apt.conf DEBIAN_FRONTEND=noninteractive \
    took "apt-get install" bash -euo pipefail install.sh >"$apt/log.txt" 2>&1) || { cat "$apt/log.txt" >&2; exit 1; }
  APT_CONFIG=$apt/apt.conf DEBIAN_FRONTEND=noninteractive apt-get install -q "${packages[@]}" >>"$apt/log.txt" 2>&1 ||
    { cat "$apt/log.txt" >&2; exit 1; }
  [ "$(/usr/bin/checkdigit 123456788)" = $'0\r' ] || { echo "the installed program does not answer 0" >&2; exit 1; }
  [ "$(dpkg-query -W -f='${Version}' checkdigit)" = "$version" ]
fi

echo "registries: every install passed"
