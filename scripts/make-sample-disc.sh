#!/usr/bin/env bash
# make-sample-disc.sh BUILD_DIR
# Builds the sample disc 1 under BUILD_DIR/sample-disc and points drive D: of
# the program's drive table at it. The content tools of the other modules join
# in once they are built: the article store and link table, the keyword index
# with its title table, the subject index, the dictionary (converted from the
# collaborative dictionary that dict-gcide installs) and the main database (the title
# table and the database also go into the program folder, as an installation
# would put them there).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:?usage: make-sample-disc.sh BUILD_DIR}
disc="$build/sample-disc"
ovdisc="$build/authoring/ovdisc/ovdisc"
if [[ ! -x "$ovdisc" ]]; then
  echo "make-sample-disc: $ovdisc is not built" >&2
  exit 1
fi
mkdir -p "$disc"
"$ovdisc" "$disc" --libraries "$build/resources/art" --texts resources/text --label OV01K7MS --drive D
# Where an installation puts the program's own files (empty when there is none).
program=$("$ovdisc" --print-program-folder)

# The pictures' graphic records, made from packaged photographs (xplanet-images
# and the desktop pictures of scripts/deps.d/media.txt), go into the article store.
media=()
records="$build/sample-media"
if [[ -x "$build/authoring/media/ovmedia" || -x "$build/authoring/atlas/ovatlas" ]]; then
  rm -rf "$records"
  mkdir -p "$records"
  media=(--media "$records")
fi
if [[ -x "$build/authoring/media/ovmedia" ]]; then
  echo "make-sample-disc: pictures"
  "$build/authoring/media/ovmedia" --earth /usr/share/xplanet/images/earth.jpg \
    --wallpapers /usr/share/backgrounds --out "$records"
  # The media window's all-media list, in the program folder as an installation puts it.
  if [[ -n "$program" && -x "$build/authoring/listdata/ovlistdata" ]]; then
    awk '/^rin:/ { rin = $2 } /^type:/ { kind = substr($2, 1, 3) }
         /^title:/ { sub(/^title: */, ""); print "MED\t" rin "\t" kind "\t" $0 }' \
      authoring/corpus/media/*.med > "$records/browse.tsv"
    "$build/authoring/listdata/ovlistdata" --layout browse "$records/browse.tsv" \
      "$program/Wlanecd1.dat"
  fi
fi
# The atlas: maps cut from the packaged Earth picture and the place lists, from the
# weather locations of libgweather-4-common (scripts/deps.d/atlas.txt), with the
# coastlines, borders and rivers of gmt-gshhg-low (scripts/deps.d/overlays.txt).
locations=/usr/share/libgweather-4/Locations.xml
if [[ -x "$build/authoring/atlas/ovatlas" && -f "$locations" ]]; then
  echo "make-sample-disc: atlas"
  lines=()
  if [[ -f /usr/share/gmt-gshhg/binned_GSHHS_l.nc ]]; then lines=(--lines /usr/share/gmt-gshhg); fi
  "$build/authoring/atlas/ovatlas" --locations "$locations" \
    --earth /usr/share/xplanet/images/earth.jpg --maps "$records" "${lines[@]}" \
    --lists "$disc/INFO_DAT"
fi
# Spoken sounds, a video, a scene and a bubble view, made from the same pictures
# with espeak-ng and the ffmpeg tool (scripts/deps.d/movies.txt).
if [[ -x "$build/authoring/movies/ovmovies" ]] && command -v ffmpeg >/dev/null &&
  command -v espeak-ng >/dev/null; then
  echo "make-sample-disc: sounds, movies and bubble views"
  "$build/authoring/movies/ovmovies" --disc "$disc" --earth /usr/share/xplanet/images/earth.jpg \
    --wallpapers /usr/share/backgrounds
fi
# The sample simulations: their modules and sounds on the disc, their graphic
# records beside the pictures'.
if [[ -x "$build/authoring/simart/ovsims" && -f "$build/simulation/samples/pendulum/si000101.dll" ]]; then
  echo "make-sample-disc: simulations"
  records="$build/sample-media"
  mkdir -p "$records"
  "$build/authoring/simart/ovsims" --records "$records" --disc "$disc" \
    --modules "$build/simulation/samples/pendulum" --modules "$build/simulation/samples/projectile" \
    --modules "$build/simulation/samples/mirror" --modules "$build/simulation/samples/wing"
  media=(--media "$records")
fi
# The timeline: eras and dated items from the history, music and birthday calendars
# of the calendar package (scripts/deps.d/history.txt); each item is a stub article
# with its year as a date word in the index and rows in [Timelines] and [First Line].
corpus=()
tables=authoring/corpus/db
dates=()
calendars=/usr/share/calendar
if [[ -x "$build/authoring/history/ovhistory" && -f "$calendars/calendar.history" ]]; then
  echo "make-sample-disc: timeline"
  history="$build/sample-history"
  rm -rf "$history"
  mkdir -p "$history/db"
  cp -r authoring/corpus/articles "$history/articles"
  cp authoring/corpus/db/*.tsv "$history/db/"
  "$build/authoring/history/ovhistory" --calendar "$calendars/calendar.history" \
    --calendar "$calendars/calendar.music" --calendar "$calendars/calendar.birthday" \
    --disc "$disc" --articles "$history/articles" --tables "$history/db" \
    --dates "$history/dates.tsv"
  corpus=(--corpus "$history/articles")
  tables="$history/db"
  dates=(--dates "$history/dates.tsv")
fi
if [[ -x "$build/authoring/articles/ovarticles" ]]; then
  echo "make-sample-disc: articles"
  # Real tables, converted from the packages when they are installed.
  real=()
  [[ -f /usr/share/dictd/elements.dict.dz ]] && real+=(--elements /usr/share/dictd/elements.dict.dz)
  [[ -f /usr/share/iso-codes/json/iso_3166-1.json ]] &&
    real+=(--countries /usr/share/iso-codes/json/iso_3166-1.json)
  "$build/authoring/articles/ovarticles" --disc "$disc" "${corpus[@]}" "${media[@]}" "${real[@]}"
fi
if [[ -x "$build/authoring/keyword/ovkeyword" ]]; then
  echo "make-sample-disc: keyword index"
  "$build/authoring/keyword/ovkeyword" --disc "$disc" "${dates[@]}"
fi
if [[ -x "$build/authoring/subject/ovsubject" ]]; then
  echo "make-sample-disc: subject index"
  "$build/authoring/subject/ovsubject" --disc "$disc"
fi
if [[ -x "$build/authoring/dbwriter/ovdbwriter" ]]; then
  echo "make-sample-disc: main database"
  # The browse-at-random rows and title list, from the articles and media.
  if [[ -x "$build/authoring/browse/ovbrowse" && -n "$(ls -A "$tables" 2>/dev/null)" ]]; then
    if [[ "$tables" == authoring/corpus/db ]]; then
      rm -rf "$build/sample-db"
      mkdir -p "$build/sample-db"
      cp authoring/corpus/db/*.tsv "$build/sample-db/"
      tables="$build/sample-db"
    fi
    list=(--list "$tables/Wlshow.dat")
    [[ -n "$program" ]] && mkdir -p "$program" && list=(--list "$program/Wlshow.dat")
    "$build/authoring/browse/ovbrowse" --articles authoring/corpus/articles \
      --media authoring/corpus/media --categories authoring/corpus/browse/categories.tsv \
      --db-corpus "$tables" "${list[@]}"
  fi
  if [[ -n "$(ls -A "$tables" 2>/dev/null)" ]]; then
    "$build/authoring/dbwriter/ovdbwriter" "$disc/INFO_DAT/OV01K7.MDB" "$tables"
  else
    "$build/authoring/dbwriter/ovdbwriter" "$disc/INFO_DAT/OV01K7.MDB" --generate 200
  fi
  # A disc made anew brings its database into the program folder; one the
  # program changed since the disc was made stays.
  if [[ -n "$program" && "$disc/INFO_DAT/OV01K7.MDB" -nt "$program/ov01k7.mdb" ]]; then
    mkdir -p "$program"
    cp "$disc/INFO_DAT/OV01K7.MDB" "$program/ov01k7.mdb.new"
    mv "$program/ov01k7.mdb.new" "$program/ov01k7.mdb"
  fi
fi
if [[ -x "$build/authoring/dictionary/ovdictionary" && -f /usr/share/dictd/gcide.index ]]; then
  echo "make-sample-disc: dictionary"
  "$build/authoring/dictionary/ovdictionary" --disc "$disc"
fi
# The title table is read from the program folder, where an installation puts
# it; it numbers the documents of this disc's index, so it goes in every time.
if [[ -n "$program" && -f "$disc/INFO_DAT/TITLELNK.DAT" ]]; then
  mkdir -p "$program"
  cp "$disc/INFO_DAT/TITLELNK.DAT" "$program/TITLELNK.DAT.new"
  mv "$program/TITLELNK.DAT.new" "$program/TITLELNK.DAT"
fi
# The short help that F1 and Help opens, beside the program as an installation
# puts it.
if [[ -n "$program" && ! -e "$program/ov01k7ms.htm" ]]; then
  mkdir -p "$program"
  cp resources/help/ov01k7ms.htm "$program/ov01k7ms.htm"
fi
echo "make-sample-disc: disc 1 is $disc"
