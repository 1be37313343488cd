// Writes tests/base/theme/expected_schemes.json: the colours that the published dynamic
// colour implementation gives for a set of seeds, every scheme variant, light and dark, and
// a few contrast levels, plus a grid of HCT solver answers. The theme tests compare our own
// colour science against this table; the build and the tests never run this script.
//
//   cd tools/theme-oracle && npm ci && npm run generate

import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {
  Hct,
  MaterialDynamicColors as Roles,
  SchemeContent,
  SchemeExpressive,
  SchemeFidelity,
  SchemeFruitSalad,
  SchemeMonochrome,
  SchemeNeutral,
  SchemeRainbow,
  SchemeTonalSpot,
  SchemeVibrant,
} from '@material/material-color-utilities';

const here = dirname(fileURLToPath(import.meta.url));
const output = resolve(here, '../../tests/base/theme/expected_schemes.json');
const generatorVersion = JSON.parse(readFileSync(
    resolve(here, 'node_modules/@material/material-color-utilities/package.json'), 'utf8')).version;

// Our variant names, in the order of the settings' enumeration.
const variants = [
  ['tonalSpot', SchemeTonalSpot],
  ['fidelity', SchemeFidelity],
  ['monochrome', SchemeMonochrome],
  ['neutral', SchemeNeutral],
  ['vibrant', SchemeVibrant],
  ['expressive', SchemeExpressive],
  ['content', SchemeContent],
  ['rainbow', SchemeRainbow],
  ['fruitSalad', SchemeFruitSalad],
];

// Our role name -> the published role. Our names follow the toolkit's colour scheme, which
// calls the text colour on the inverse surface "onInverseSurface".
const roles = {
  primary: Roles.primary,
  onPrimary: Roles.onPrimary,
  primaryContainer: Roles.primaryContainer,
  onPrimaryContainer: Roles.onPrimaryContainer,
  inversePrimary: Roles.inversePrimary,
  secondary: Roles.secondary,
  onSecondary: Roles.onSecondary,
  secondaryContainer: Roles.secondaryContainer,
  onSecondaryContainer: Roles.onSecondaryContainer,
  tertiary: Roles.tertiary,
  onTertiary: Roles.onTertiary,
  tertiaryContainer: Roles.tertiaryContainer,
  onTertiaryContainer: Roles.onTertiaryContainer,
  error: Roles.error,
  onError: Roles.onError,
  errorContainer: Roles.errorContainer,
  onErrorContainer: Roles.onErrorContainer,
  background: Roles.background,
  onBackground: Roles.onBackground,
  surface: Roles.surface,
  onSurface: Roles.onSurface,
  surfaceVariant: Roles.surfaceVariant,
  onSurfaceVariant: Roles.onSurfaceVariant,
  inverseSurface: Roles.inverseSurface,
  onInverseSurface: Roles.inverseOnSurface,
  outline: Roles.outline,
  outlineVariant: Roles.outlineVariant,
  shadow: Roles.shadow,
  scrim: Roles.scrim,
  surfaceTint: Roles.surfaceTint,
  surfaceDim: Roles.surfaceDim,
  surfaceBright: Roles.surfaceBright,
  surfaceContainerLowest: Roles.surfaceContainerLowest,
  surfaceContainerLow: Roles.surfaceContainerLow,
  surfaceContainer: Roles.surfaceContainer,
  surfaceContainerHigh: Roles.surfaceContainerHigh,
  surfaceContainerHighest: Roles.surfaceContainerHighest,
  primaryFixed: Roles.primaryFixed,
  primaryFixedDim: Roles.primaryFixedDim,
  onPrimaryFixed: Roles.onPrimaryFixed,
  onPrimaryFixedVariant: Roles.onPrimaryFixedVariant,
  secondaryFixed: Roles.secondaryFixed,
  secondaryFixedDim: Roles.secondaryFixedDim,
  onSecondaryFixed: Roles.onSecondaryFixed,
  onSecondaryFixedVariant: Roles.onSecondaryFixedVariant,
  tertiaryFixed: Roles.tertiaryFixed,
  tertiaryFixedDim: Roles.tertiaryFixedDim,
  onTertiaryFixed: Roles.onTertiaryFixed,
  onTertiaryFixedVariant: Roles.onTertiaryFixedVariant,
};

// The default seed, strong primaries, a grey, black and white (no chroma at the ends of
// the tone range) and an olive, whose tertiary colour the scheme has to move out of the
// disliked yellow-green range.
const seeds = [
  0xFF7469B6, 0xFF4285F4, 0xFFFF5722, 0xFF00FF00, 0xFF808080,
  0xFF000000, 0xFFFFFFFF, 0xFF6B6B1F, 0xFFFF0000, 0xFF00B8D4,
];

// A few contrast levels beside the standard one, on the default seed.
const contrastChecks = {
  seed: 0xFF7469B6,
  variants: ['tonalSpot', 'fidelity', 'monochrome'],
  levels: [-1.0, -0.5, 0.5, 1.0],
};

const hex = (argb) => (argb >>> 0).toString(16).toUpperCase().padStart(8, '0');

function schemeEntry(seed, name, SchemeClass, dark, contrast) {
  const scheme = new SchemeClass(Hct.fromInt(seed), dark, contrast);
  const colors = {};
  for (const [role, color] of Object.entries(roles)) colors[role] = hex(color.getArgb(scheme));
  const keyColors = {
    primary: hex(scheme.primaryPalette.keyColor.toInt()),
    secondary: hex(scheme.secondaryPalette.keyColor.toInt()),
    tertiary: hex(scheme.tertiaryPalette.keyColor.toInt()),
    neutral: hex(scheme.neutralPalette.keyColor.toInt()),
    neutralVariant: hex(scheme.neutralVariantPalette.keyColor.toInt()),
  };
  return {
    seed: hex(seed),
    variant: name,
    brightness: dark ? 'dark' : 'light',
    contrast,
    keyColors,
    colors,
  };
}

const schemes = [];
for (const seed of seeds) {
  for (const [name, SchemeClass] of variants) {
    for (const dark of [false, true]) schemes.push(schemeEntry(seed, name, SchemeClass, dark, 0.0));
  }
}
for (const name of contrastChecks.variants) {
  const SchemeClass = variants.find(([n]) => n === name)[1];
  for (const level of contrastChecks.levels) {
    for (const dark of [false, true]) {
      schemes.push(schemeEntry(contrastChecks.seed, name, SchemeClass, dark, level));
    }
  }
}

// The solver over a grid of requests, in and out of the sRGB gamut, and at the ends of the
// tone range.
const solver = [];
for (let hue = 0; hue < 360; hue += 15) {
  for (const chroma of [0, 2, 10, 24, 48, 90, 150]) {
    for (const tone of [0, 3, 10, 25, 40, 50, 60, 75, 90, 97, 100]) {
      solver.push([hue, chroma, tone, hex(Hct.from(hue, chroma, tone).toInt())]);
    }
  }
}

// One scheme or solver row a line, so that a change shows as a readable diff.
const lines = [];
lines.push('{');
lines.push(`  "generator": ${JSON.stringify('@material/material-color-utilities ' + generatorVersion)},`);
lines.push(`  "roles": ${JSON.stringify(Object.keys(roles))},`);
lines.push('  "schemes": [');
schemes.forEach((s, i) => lines.push('    ' + JSON.stringify(s) + (i + 1 < schemes.length ? ',' : '')));
lines.push('  ],');
lines.push('  "solver": [');
solver.forEach((s, i) => lines.push('    ' + JSON.stringify(s) + (i + 1 < solver.length ? ',' : '')));
lines.push('  ]');
lines.push('}');
writeFileSync(output, lines.join('\n') + '\n');
console.log(`wrote ${schemes.length} schemes and ${solver.length} solver answers to ${output}`);
