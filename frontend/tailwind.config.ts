import type { Config } from "tailwindcss";

// Colour names and tokens of the one dark theme. Token colours are hue,
// saturation and lightness triples on the document root so that every
// opacity step ("/N") works on them as on the plain colours.
const token = (name: string) => `hsl(var(--${name}) / <alpha-value>)`;

export default {
  content: ["./index.html", "./src/**/*.{ts,tsx}"],
  theme: {
    extend: {
      colors: {
        background: token("background"),
        foreground: token("foreground"),
        card: token("card"),
        "muted-foreground": token("muted-foreground"),
        destructive: token("destructive"),
        border: token("border"),
        "electric-blue": "#00a2ff",
        // The accent as text on the dark surfaces: #4b3cff reads at 2.75:1 there, this at 6.6:1.
        "electric-violet": { DEFAULT: "#4b3cff", text: "#9d94ff" },
        emerald: { DEFAULT: "#00d27f" },
        orange: { DEFAULT: "#f5a300" },
        sun: "#ffcc00",
        warmorange: "#ff7a00",
        "glass-panel": "#1a1a1a",
        "glass-card": "#2a2a2a",
        discord: { DEFAULT: "#5865F2", text: "#aeb4ff" },
      },
      borderColor: {
        DEFAULT: "hsl(var(--border))",
      },
      borderRadius: {
        lg: "var(--radius)",
        md: "calc(var(--radius) - 2px)",
        sm: "calc(var(--radius) - 4px)",
      },
      fontFamily: {
        sans: ["-apple-system", "BlinkMacSystemFont", "Segoe UI", "Roboto", "Helvetica Neue", "Arial", "sans-serif"],
        mono: ["ui-monospace", "SFMono-Regular", "Menlo", "Monaco", "Consolas", "Liberation Mono", "Courier New", "monospace"],
        serif: ["ui-serif", "Georgia", "Cambria", "Times New Roman", "Times", "serif"],
      },
      keyframes: {
        "pulse-neon": {
          "0%, 100%": { opacity: "1", filter: "brightness(1)" },
          "50%": { opacity: "0.8", filter: "brightness(1.2)" },
        },
      },
      animation: {
        "pulse-neon": "pulse-neon 2s ease-in-out infinite",
      },
    },
  },
  plugins: [],
} satisfies Config;
