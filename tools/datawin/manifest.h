#pragma once
// Builds a game data file from a JSON manifest: one key per chunk, in the file's chunk order.
//
//   { "header":     { "name", "displayName", "config", "version", "width", "height",
//                     "flags", "speed", "roomOrder": [..], "lastInstanceId" },
//     "code":       [ name, .. ],          // code entries (names only) by code number
//     "options":    { "flags", "windowColour", "constants": { name: value } },
//     "languages":  { "keys": [..], "languages": [ { "name", "second", "values": [..] } ] },
//     "backgrounds":[ { "name", "width", "height", "tileWidth", "tileHeight", "columns",
//                       "framesPerTile", "frameLengthMicros", "frames": [..] } ],
//     "timelines":  [ { "name", "times": [..] } ],
//     "shaders":    [ { "name", "type", "vertex", "fragment", "attributes": [..] } ],
//     "curves":     [ { "name", "channels": [ { "name", "type", "iterations",
//                       "points": [ [x, value, inX, inY, outX, outY], .. ] } ] } ],
//     "sequences":  [ { "name", "playbackMode", "playbackSpeed", "playbackSpeedType", "length",
//                       "xOrigin", "yOrigin", "volume", "messages": [keyframe], "moments": [keyframe],
//                       "scripts": [ [event id, function], .. ], "tracks": [track] } ],
//        track:      { "kind" (model name after its prefix), "name", "subType", "traits",
//                      "creationOnly", "tags": [ [kind, linked id], .. ], "curves": [curve],
//                      "tracks": [track], "interpolation", "keyframes": [keyframe] }
//        keyframe:   { "frame", "length", "stretch", "disabled", "keys": [ { "channel",
//                      "words": [..] (whole numbers as integers, others as reals, strings as
//                      texts), "curve": curve } ] }
//     "objects":    0,                     // an object table with no objects
//     "tags":       { "tags": [..], "assets": [ { "type", "index", "tags": [..] } ] },
//     "rooms":      [ { "name", "caption", "width", "height", "speed", "colour",
//                       "creationCode", "persistent" } ],
//     "particleEmitters": [ { every field of ParticleEmitterRecord by its name } ],
//     "particleSystems":  [ { "name", "originX", "originY", "drawOrder", "globalSpace",
//                             "emitters": [..] } ],
//     "extensions": [ { "name", "folder", "version", "className", "files": [ { "fileName",
//                       "kind", "init", "final", "functions": [ { "name", "externalName", "id",
//                       "kind", "returnKind", "argKinds": [..] } ] } ], "options": [ { "name",
//                       "value" (plain text), "type" } ] } ]
//     "features":   [..] }
//
// A room, timeline, shader, curve, sequence, particle emitter or system given as null leaves an
// empty slot.
// Generated assets (sprites, tilesets, sounds, audio groups) are described in manifest_assets.h;
// reading rules shared by every key ("extends", keys kept in files of their own) in
// manifest_json.h. More keys:
//     "objects":    { "count", "fill", "entries": [ { "index", "name", "parent" (name or
//                     index), "sprite", "mask", "depth", "visible", "solid", "persistent",
//                     "events": [ { "type", "subtype", "code" } ] } ] }
//     "rooms":      [ { .., "views": [ { "visible", "view": [x, y, w, h], "port": [..],
//                       "follow" } ], "layers": [ { "name", "id", "type", "depth", "visible",
//                       "effectEnabled" (0 unless given), "instances": [ id | { "object", "x",
//                       "y", "id" } ], "tileset",
//                       "width", "height", "cells": [..] } ] } ]
//     "shaders":    [ { .., "vertexFile", "fragmentFile" } ]   (files beside the manifest)
//     "globalScripts": [ asset, .. ]   the order global scripts run in (others follow)
//     "constructors":  [ function, .. ] script functions that are constructors
// With a routine table (ManifestOptions::routines) the code numbers come from it: see
// routine_binding.h.

#include <string>
#include <vector>

namespace bw::datawin {

struct ManifestOptions {
  // The program's compiled routine names in table order; null: no routine table, code numbers
  // as the manifest gives them.
  const std::vector<std::string>* routines = nullptr;
  // A folder to write contact sheets of the generated art into (sprites.png, every sprite with
  // its name, and tileset.png); empty: none.
  std::string artFolder;
};

// Writes OUT (and the files of audio groups other than 0 beside it) from the manifest file; on
// failure returns false with the reason in *error.
bool BuildFromManifest(const std::string& manifestPath, const std::string& outPath,
                       const ManifestOptions& options, std::string* error);
bool BuildFromManifest(const std::string& manifestPath, const std::string& outPath,
                       std::string* error);

}  // namespace bw::datawin
